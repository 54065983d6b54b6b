#pragma once
// Screen tests of the selector and the test-card form: a fresh fake environment, every class-wide
// UI state reset, the library's nibs registered, a key window whose root presents the screen under
// test, and the driver that plays the user.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/dispatch/NotificationCenter.h"
#include "platform/testing/Driver.h"
#include "platform/testing/TestEnv.h"
#include "platform/ui/Device.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "sdk/Resources/Nibs/SelectorNibs.h"
#include "sdk/Util/ErrorTracker.h"

namespace vemo::test {

class SelectorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        env.emplace();
        plat::ui::resetUiForTests();
        registerSelectorNibs();
        registerTestCardFormNibs();
        window = plat::ui::Window::make();
        root = std::make_shared<plat::ui::ViewController>();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        window.reset();
        root.reset();
        plat::ui::resetUiForTests();
        plat::NotificationCenter::defaultCenter().removeAll();
        env.reset();
    }

    // Presents `screen` from the window's root and runs the main queue.
    void present(const plat::Ref<plat::ui::ViewController>& screen,
                 plat::ui::ModalPresentationStyle style = plat::ui::ModalPresentationStyle::fullScreen) {
        screen->setModalPresentationStyle(style);
        root->present(screen, true);
        env->drain();
    }

    void setScreenWidth(double width) { plat::ui::Screen::main().setBounds({0, 0, width, 667}); }

    // The error events sent so far (error reporting started on first use).
    std::vector<plat::ErrorEvent> events() {
        auto client = env->errorReporting().lastClient();
        return client ? client->events() : std::vector<plat::ErrorEvent>{};
    }
    void startErrorReporting() { ErrorTracker::initErrorTracker("12345678:testpublickey_selector"); }

    std::optional<plat::TestEnv> env;
    plat::Ref<plat::ui::Window> window;
    plat::Ref<plat::ui::ViewController> root;
    plat::Driver driver;
};

}  // namespace vemo::test
