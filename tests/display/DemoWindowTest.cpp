// The demo's interactive window as a person leaves it: the window waits (nothing is typed for the
// person) until it is closed through the window manager's close request; the demo then reports
// the cancelled payment (MOB_009) once and exits with a failure status, and its log holds no
// warning or critical of the toolkit (the machine's missing buses aside).

#ifdef VEMO_DEMO_PROGRAM

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/display/ToolkitLog.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/display/XInput.h"

namespace vemo::test {
namespace {

size_t occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

TEST(DemoWindowTest, ClosingTheInteractiveWindowEndsThePaymentWithMob009AndAFailureStatus) {
    ChildProcess demo({VEMO_DEMO_PROGRAM, "--interactive", "--lang", "es"});
    ASSERT_GT(demo.pid(), 0);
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
    const auto status = demo.waitForExit(60);
    ASSERT_TRUE(status.has_value()) << "the demo still runs after its window was closed\n" << demo.output();
    const std::string& output = demo.output();
    EXPECT_EQ(*status, 1) << output;
    EXPECT_EQ(occurrences(output, "outcome: MOB_009"), 1u) << output;
    EXPECT_EQ(output.find("card number typed"), std::string::npos) << output;
    EXPECT_EQ(output.find("Sanitizer"), std::string::npos) << output;
    EXPECT_EQ(output.find("runtime error"), std::string::npos) << output;
    EXPECT_EQ(ToolkitLog::libraryLines(output), std::vector<std::string>{}) << output;
}

}  // namespace
}  // namespace vemo::test

#endif
