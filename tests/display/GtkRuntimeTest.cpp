// GTK 4 started on the main thread and GLib's loop joined to the platform main loop, both ways
// round; without a display server the start reports why instead of ending the process.

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "platform/dispatch/MainLoop.h"
#include "platform/dispatch/MainQueue.h"
#include "platform/display/GtkRuntime.h"
#include "platform/testing/TestEnv.h"
#include "tests/display/DisplayTestSupport.h"

namespace vemo::test {
namespace {

using plat::MainLoop;
using plat::MainQueue;
using plat::display::GtkRuntime;

// A GLib timeout that stops whichever loop runs, so a broken join fails instead of hanging.
guint guardAgainstHang(bool& fired, GMainLoop* glibLoop = nullptr) {
    struct Guard {
        bool* fired;
        GMainLoop* loop;
    };
    return g_timeout_add_full(
        G_PRIORITY_DEFAULT, 5000,
        [](gpointer data) -> gboolean {
            auto* guard = static_cast<Guard*>(data);
            *guard->fired = true;
            if (guard->loop) g_main_loop_quit(guard->loop);
            MainLoop::stop();
            return G_SOURCE_REMOVE;
        },
        new Guard{&fired, glibLoop}, [](gpointer data) { delete static_cast<Guard*>(data); });
}

// First in the program: the child must not inherit a started GTK.
TEST(GtkRuntime, WithoutADisplayServerReportsTheCauseAndTheProcessGoesOn) {
    // A child without any display variable: GTK must not exit it, the start must say why. (ctest
    // runs each test in its own process; a whole-program run has GTK started by an earlier test.)
    if (GtkRuntime::isStarted()) GTEST_SKIP() << "GTK already started in this process";
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeEnds[0]);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        std::string error;
        const bool started = GtkRuntime::start(&error);
        const bool again = GtkRuntime::start(&error);
        const std::string line = std::string(started || again ? "started" : "refused") + ":" + error;
        (void)!write(pipeEnds[1], line.data(), line.size());
        _exit(7);
    }
    close(pipeEnds[1]);
    std::string line;
    char buffer[512];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) line.append(buffer, size_t(n));
    close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7) << "the start ended the process";
    EXPECT_EQ(line.rfind("refused:", 0), 0u) << line;
    EXPECT_NE(line.find("no display server"), std::string::npos) << line;
}

TEST(GtkRuntime, StartsOnceAndKeepsTheDisplay) {
    plat::TestEnv env;
    std::string error;
    ASSERT_TRUE(GtkRuntime::start(&error)) << error;
    EXPECT_TRUE(error.empty());
    GdkDisplay* display = gdk_display_get_default();
    ASSERT_NE(display, nullptr);
    EXPECT_TRUE(GtkRuntime::start());
    EXPECT_EQ(gdk_display_get_default(), display);
    EXPECT_TRUE(GtkRuntime::isStarted());
}

TEST(GtkRuntime, MainLoopRunWaitsInGLibAndWakesForBlocksFromOtherThreads) {
    plat::TestEnv env;
    ASSERT_TRUE(startDisplayOrFail());
    bool hung = false;
    const guint guard = guardAgainstHang(hung);
    int glibTicks = 0;
    bool blockRan = false;
    // A GLib event first, then a block posted from another thread while run() waits in GLib.
    g_idle_add_once(
        [](gpointer data) {
            ++*static_cast<int*>(data);
            std::thread([] { MainQueue::async([] { MainLoop::stop(); }); }).detach();
        },
        &glibTicks);
    MainQueue::async([&] { blockRan = true; });
    MainLoop::run();
    if (!hung) g_source_remove(guard);
    EXPECT_FALSE(hung) << "the block from another thread never woke the loop";
    EXPECT_TRUE(blockRan);
    EXPECT_EQ(glibTicks, 1);
}

TEST(GtkRuntime, GLibAsTheOuterLoopDrainsThePlatformLoop) {
    plat::TestEnv env;
    ASSERT_TRUE(startDisplayOrFail());
    GtkRuntime::driveMainLoopFromGLib();
    GMainLoop* glibLoop = g_main_loop_new(nullptr, FALSE);
    bool hung = false;
    const guint guard = guardAgainstHang(hung, glibLoop);
    int ran = 0;
    std::thread([&ran, glibLoop] {
        MainQueue::async([&ran, glibLoop] {
            ++ran;
            // Queued from a block: still drained by the same source.
            MainQueue::async([&ran, glibLoop] {
                ++ran;
                g_main_loop_quit(glibLoop);
            });
        });
    }).detach();
    g_main_loop_run(glibLoop);
    if (!hung) g_source_remove(guard);
    g_main_loop_unref(glibLoop);
    GtkRuntime::driveMainLoopFromGLib(false);
    EXPECT_FALSE(hung);
    EXPECT_EQ(ran, 2);
}

}  // namespace
}  // namespace vemo::test
