#pragma once
// One fixture for the shared-view tests: a fresh fake environment (virtual clock, manual queues,
// main loop on the test thread), every class-wide UI state reset before and after each test, the
// notification centre emptied, and a key window of the screen's size on demand.

#include <gtest/gtest.h>

#include <optional>

#include "platform/dispatch/NotificationCenter.h"
#include "platform/testing/Driver.h"
#include "platform/testing/TestEnv.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/Window.h"

namespace vemo::viewstest {

class ViewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        env.emplace();
        plat::Driver().resetAll();
        plat::NotificationCenter::defaultCenter().removeAll();
    }
    void TearDown() override {
        plat::Driver().resetAll();
        plat::NotificationCenter::defaultCenter().removeAll();
        env.reset();
    }
    // A key window covering the screen.
    plat::Ref<plat::ui::Window> keyWindow() {
        auto window = plat::ui::Window::make();
        window->makeKeyAndVisible();
        return window;
    }
    size_t drain() { return env->drain(); }
    void advance(double seconds) { env->advance(seconds); }

    std::optional<plat::TestEnv> env;
    plat::Driver driver;
};

}  // namespace vemo::viewstest
