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
    const std::string output = "gtk-shop: Paid\n" + critical + "\n" +
                               "** (gtk-shop:42): WARNING **: 12:00:00.003: Can't connect to a11y bus: no such file\n" +
                               warning + "\n" +
                               "(gtk-shop:42): GLib-GIO-WARNING **: 12:00:00.004: Unable to acquire session bus\n" +
                               "(gtk-shop:42): Gtk-Message: 12:00:00.005: Failed to load module \"a-module\"\n" +
                               "gtk-shop: answer {\"note\": \"WARNING **\"}\n" + undomained;
    EXPECT_EQ(ToolkitLog::libraryLines(output), (Lines{critical, warning, undomained}));
    EXPECT_EQ(ToolkitLog::libraryLines("gtk-shop: Paid\n"), Lines{});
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
