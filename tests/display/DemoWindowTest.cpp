// A host process (the demo) run to each way a payment ends in the library's GTK window: paid after
// the bank's challenge, refused, closed by a person through the window manager, its parent window
// destroyed by the host, and 3-D Secure failed (the bank's server gone once its page takes the
// code's keys). The person's steps are real X input: the demo plays them itself, except the close,
// played here. The run's whole log (standard output and error, the library's lines shown with
// --verbose) holds the outcome once and the exit status the demo gives it, no warning or critical
// of the toolkit (GLib, GTK, GDK, Pango, the web engine...; the machine's missing buses aside),
// no line of the library that ending does not explain, and no card digits.

#ifdef VEMO_DEMO_PROGRAM

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/display/ToolkitLog.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/display/XInput.h"

namespace vemo::test {
namespace {

using Lines = std::vector<std::string>;

size_t occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

// The lines of `output` neither the demo's own ("vemo-demo: ..."), nor GLib's log writer's
// ("(program:42): Domain-LEVEL ..."), nor blank: what the library (or a toolkit beside it) printed
// itself.
Lines libraryOwnLines(const std::string& output) {
    static const std::regex glib(R"(^(\*\* )?\([^ ():]*:[0-9]+\): )");
    Lines lines;
    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        if (end == std::string::npos) end = output.size();
        const std::string line = output.substr(start, end - start);
        if (!line.empty() && line.rfind("vemo-demo: ", 0) != 0 && !std::regex_search(line, glib)) lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

struct Ending {
    const char* name;
    Lines arguments;  // the demo's, after --verbose
    bool personCloses;  // a person closes the payment's window (the demo waits for one)
    int status;
    Lines said;  // the starts of lines the demo prints once each ("vemo-demo: " left out), the outcome's last
    Lines libraryLines;  // the library's own lines this ending prints, in order
};

void PrintTo(const Ending& ending, std::ostream* out) { *out << ending.name; }

class HostEndingTest : public testing::TestWithParam<Ending> {};

TEST_P(HostEndingTest, TheHostsLogHoldsTheOutcomeAndNoWarningOfTheToolkitNorAnUnexplainedLine) {
    const Ending& ending = GetParam();
    Lines command{VEMO_DEMO_PROGRAM, "--verbose"};
    command.insert(command.end(), ending.arguments.begin(), ending.arguments.end());
    ChildProcess demo(command);
    ASSERT_GT(demo.pid(), 0);
    if (ending.personCloses) {
        unsigned long window = 0;
        ASSERT_TRUE(demo.waitFor([&] { return (window = XInput::findWindow("^Payment$", demo.pid())) != 0; }, 60))
            << demo.output();
        // The form is up and waits for the person.
        ASSERT_TRUE(demo.waitFor([&] { return demo.output().find("or close the window") != std::string::npos; }, 10))
            << demo.output();
        EXPECT_FALSE(demo.waitForExit(0).has_value()) << demo.output();
        XInput person(window);
        ASSERT_TRUE(person.ready());
        person.requestClose();
    }
    const auto status = demo.waitForExit(120);
    ASSERT_TRUE(status.has_value()) << "the demo still runs\n" << demo.output();
    const std::string& output = demo.output();
    EXPECT_EQ(*status, ending.status) << output;
    EXPECT_EQ(occurrences(output, "vemo-demo: outcome: "), 1u) << output;
    for (const std::string& line : ending.said) EXPECT_EQ(occurrences(output, "vemo-demo: " + line), 1u) << output;
    EXPECT_EQ(ToolkitLog::libraryLines(output), Lines{}) << output;
    EXPECT_EQ(libraryOwnLines(output), ending.libraryLines) << output;
    for (const char* card : {"4970100000000014", "4970 1000 0000 0014"})
        EXPECT_EQ(output.find(card), std::string::npos) << output;
    EXPECT_EQ(output.find("Sanitizer"), std::string::npos) << output;
    EXPECT_EQ(output.find("runtime error"), std::string::npos) << output;
}

const Ending kEndings[] = {
#ifdef VEMO_TEST_WEB_ENGINE
    {"Paid",
     {"--window", "--outcome", "authentication"},
     false,
     0,
     {"3-D Secure: the code is typed in the page and sent\n", "outcome: PAID\n"},
     {}},
#endif
    {"Refused",
     {"--window", "--outcome", "refused", "--lang", "fr"},
     false,
     1,
     {"refused: the form shows \"Cette carte n'est pas prise en charge (PSP_610)",
      "outcome: MOB_009 Payment cancelled\n"},
     {}},
    {"Closed", {"--interactive", "--lang", "es"}, true, 1, {"outcome: MOB_009 "}, {}},
    {"ParentDestroyed",
     {"--window", "--destroy-parent"},
     false,
     1,
     {"the demo destroys its window under the payment's\n", "outcome: MOB_999 Unexpected error (WINDOW_DESTROYED: "},
     {}},
    {"HostEndsWithTheWindowOpen",
     {"--window", "--end-while-open"},
     false,
     1,
     {"the demo ends with the payment's window open\n", "outcome: none\n"},
     {}},
#ifdef VEMO_TEST_WEB_ENGINE
    {"ThreeDSecureFailed",
     {"--window", "--outcome", "bank-gone"},
     false,
     1,
     {"3-D Secure: the bank's server has gone away\n",
      "outcome: MOB_999 Unexpected error (Unexpected error in 3DS auth: the bank's server did not answer)\n"},
     {"web engine: the bank's server did not answer"}},
#endif
};

INSTANTIATE_TEST_SUITE_P(DemoWindow, HostEndingTest, testing::ValuesIn(kEndings),
                         [](const testing::TestParamInfo<Ending>& ended) { return std::string(ended.param.name); });

}  // namespace
}  // namespace vemo::test

#endif
