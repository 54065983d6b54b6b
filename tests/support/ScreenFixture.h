#pragma once
// The one fixture of the screen tests: a fresh fake environment (virtual clock, manual queues,
// main loop on the test thread, the SDK bundle of the source tree), every class-wide UI, web and
// camera state reset before and after each test, the default notification centre emptied, the
// library's nibs registered, and a driver that plays the user.
//
//     class MyScreenTest : public vemo::test::ScreenFixture {};
//     TEST_F(MyScreenTest, ...) { auto window = keyWindow(); ...; drain(); driver.tap(...); }

#include <gtest/gtest.h>

#include <optional>

#include "platform/dispatch/NotificationCenter.h"
#include "platform/testing/Driver.h"
#include "platform/testing/ProcessState.h"
#include "platform/testing/TestEnv.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "sdk/View/LibraryNibs.h"

namespace vemo::test {

class ScreenFixture : public ::testing::Test {
protected:
    void SetUp() override {
        env.emplace();
        plat::testing::resetProcessState();
        plat::NotificationCenter::defaultCenter().removeAll();
        registerLibraryNibs();
    }
    void TearDown() override {
        plat::testing::resetProcessState();
        plat::NotificationCenter::defaultCenter().removeAll();
        env.reset();
    }
    // A key window covering the screen.
    plat::Ref<plat::ui::Window> keyWindow() {
        auto window = plat::ui::Window::make();
        window->makeKeyAndVisible();
        return window;
    }
    // Main queue, due callbacks, one display pass.
    size_t drain() { return env->drain(); }
    // Moves the virtual clock, firing timers and clock-mode animation completions on the way.
    void advance(double seconds) { env->advance(seconds); }

    std::optional<plat::TestEnv> env;
    plat::Driver driver;
};

}  // namespace vemo::test
