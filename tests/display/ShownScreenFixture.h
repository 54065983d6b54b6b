#pragma once
// For the display tests of the library's screens: the display started for the test, a key window
// of a chosen size (and device orientation and idiom) with a root screen, and the step that runs the
// main queue and brings the window's solved frames back into the views. Main thread only.

#include <gtest/gtest.h>

#include <memory>

#include "platform/display/Display.h"
#include "platform/testing/Driver.h"
#include "platform/testing/ProcessState.h"
#include "platform/ui/Device.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/display/DisplayTestSupport.h"
#include "tests/support/ScreenFixture.h"

namespace vemo::test {

class ShownScreenFixture : public ScreenFixture {
protected:
    void TearDown() override {
        window.reset();
        root.reset();
        ScreenFixture::TearDown();
    }
    // A key window of that size with a root screen, shown on the display (what an earlier window
    // left in the platform's state is reset first).
    void open(double width, double height,
              plat::ui::DeviceOrientation orientation = plat::ui::DeviceOrientation::portrait,
              plat::ui::UserInterfaceIdiom idiom = plat::ui::UserInterfaceIdiom::phone) {
        window.reset();
        root.reset();
        plat::testing::resetProcessState();
        plat::ui::Screen::main().setBounds({0, 0, width, height});
        plat::ui::Device::current().setOrientation(orientation);
        plat::ui::Device::current().setUserInterfaceIdiom(idiom);
        window = keyWindow();
        root = std::make_shared<plat::ui::ViewController>();
        window->setRootViewController(root);
        solve();
    }
    // Runs the main queue twice, as the loop runs it: each run ends with a display pass, which brings
    // the window's solved frames back into the views; the second serves what the first pass's
    // frames asked of the views' layout.
    void solve() {
        drain();
        drain();
    }

    DisplayScope display_;
    plat::Ref<plat::ui::Window> window;
    plat::Ref<plat::ui::ViewController> root;
};

}  // namespace vemo::test
