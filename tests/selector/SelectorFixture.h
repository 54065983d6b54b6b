#pragma once
// The selector and test-card form tests: the shared screen fixture plus a key window whose root
// presents the screen under test, and error reporting to read the events sent.

#include <vector>

#include "platform/reporting/ErrorEvent.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "sdk/Util/ErrorTracker.h"
#include "tests/support/ScreenFixture.h"

namespace vemo::test {

class SelectorFixture : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        window = keyWindow();
        root = std::make_shared<plat::ui::ViewController>();
        window->setRootViewController(root);
    }
    void TearDown() override {
        window.reset();
        root.reset();
        ScreenFixture::TearDown();
    }

    // Presents `screen` from the window's root and runs the main queue.
    void present(const plat::Ref<plat::ui::ViewController>& screen,
                 plat::ui::ModalPresentationStyle style = plat::ui::ModalPresentationStyle::fullScreen) {
        screen->setModalPresentationStyle(style);
        root->present(screen, true);
        drain();
    }

    void setScreenWidth(double width) { plat::ui::Screen::main().setBounds({0, 0, width, 667}); }

    // The error events sent so far.
    std::vector<plat::ErrorEvent> events() {
        auto client = env->errorReporting().lastClient();
        return client ? client->events() : std::vector<plat::ErrorEvent>{};
    }
    void startErrorReporting() { ErrorTracker::initErrorTracker("12345678:testpublickey_selector"); }

    plat::Ref<plat::ui::Window> window;
    plat::Ref<plat::ui::ViewController> root;
};

}  // namespace vemo::test
