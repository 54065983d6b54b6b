// What the display tests count as the toolkit's warnings of the library's doing: in a host's
// printed log and in this process's, the machine's missing message buses aside.

#include <gtest/gtest.h>

#include <glib.h>

#include <string>
#include <vector>

#include "tests/display/ToolkitLog.h"

namespace vemo::test {
namespace {

using Lines = std::vector<std::string>;

TEST(ToolkitLogTest, AHostsPrintedWarningsAndCriticalsCountAndTheMachinesBusesDoNot) {
    const std::string critical =
        "(gtk-shop:42): GLib-GObject-CRITICAL **: 12:00:00.000: g_signal_handlers_disconnect_matched: "
        "assertion 'G_TYPE_CHECK_INSTANCE (instance)' failed";
    const std::string warning = "(gtk-shop:42): Gtk-WARNING **: 12:00:00.001: A window went twice";
    const std::string undomained = "** (gtk-shop:42): WARNING **: 12:00:00.002: Something of no domain";
    const std::string output =
        "gtk-shop: Paid\n" + critical + "\n" +
        "** (gtk-shop:42): WARNING **: 12:00:00.003: Can't connect to a11y bus: no such file\n" + warning + "\n" +
        "(gtk-shop:42): Gtk-WARNING **: 12:00:00.004: Unable to acquire session bus: no dbus-launch\n" +
        "(gtk-shop:42): Gtk-Message: 12:00:00.005: Failed to load module \"a-module\"\n" +
        "gtk-shop: answer {\"note\": \"WARNING **\"}\n" + undomained;
    EXPECT_EQ(ToolkitLog::libraryLines(output), (Lines{critical, warning, undomained}));
    EXPECT_EQ(ToolkitLog::libraryLines("gtk-shop: Paid\n"), Lines{});
}

// Only the machine's two warnings are its own: a warning that names a bus or quotes one of them
// after words of its own, or either message as a critical, counts.
TEST(ToolkitLogTest, OnlyTheMachinesTwoBusMessagesAreLeftOut) {
    const Lines counted = {
        "(gtk-shop:42): Gtk-WARNING **: 12:00:00.000: The window's session bus name went twice",
        "** (gtk-shop:42): WARNING **: 12:00:00.001: A handler: Can't connect to a11y bus: none",
        "(gtk-shop:42): Gtk-WARNING **: 12:00:00.002: dbus-launch ran twice",
        "(gtk-shop:42): Gtk-CRITICAL **: 12:00:00.003: Unable to acquire session bus: as a critical",
    };
    std::string output;
    for (const auto& line : counted) output += line + "\n";
    EXPECT_EQ(ToolkitLog::libraryLines(output), counted);
    for (const char* message : {"The window's session bus name went twice", "dbus-launch ran twice",
                                "A handler: Can't connect to a11y bus: none"})
        EXPECT_FALSE(ToolkitLog::isMachines(message)) << message;
    EXPECT_TRUE(
        ToolkitLog::isMachines("Unable to acquire session bus: Failed to execute child process \u201cdbus-launch\u201d "
                               "(No such file or directory)"));
    EXPECT_TRUE(ToolkitLog::isMachines("Can't connect to a11y bus: Could not connect: No such file or directory"));
}

TEST(ToolkitLogTest, ThisProcesssWarningsAreRecordedOnceUntilTaken) {
    ToolkitLog::watch();
    g_log("Vemo-test", G_LOG_LEVEL_WARNING, "a window went twice");
    g_log("Vemo-test", G_LOG_LEVEL_MESSAGE, "nothing wrong");
    g_log("Vemo-test", G_LOG_LEVEL_WARNING, "Can't connect to a11y bus: no such file");
    g_log(nullptr, G_LOG_LEVEL_WARNING, "of no domain");
    EXPECT_EQ(ToolkitLog::take(), (Lines{"Vemo-test-WARNING: a window went twice", "WARNING: of no domain"}));
    EXPECT_EQ(ToolkitLog::take(), Lines{});
    ToolkitLog::watch();  // again: the one writer stays, and records
    g_log("Vemo-test", G_LOG_LEVEL_WARNING, "again");
    EXPECT_EQ(ToolkitLog::take(), Lines{"Vemo-test-WARNING: again"});
}

}  // namespace
}  // namespace vemo::test
