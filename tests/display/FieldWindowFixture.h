#pragma once
// For the display tests of text fields played by real X input: a fresh environment, the display
// started, a white 375×300 key window whose root screen holds what the test adds (`addViews`), shown
// and drawn once, its toolkit window, and real X input (XTest) ready for it; all of it put back at
// the end. Main thread only.
//
//     class MyFieldTest : public vemo::test::FieldWindowFixture {
//         void addViews(plat::ui::View& root) override { field_ = ...; root.addSubview(field_); }
//     };

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <memory>
#include <optional>

#include "platform/display/Display.h"
#include "platform/testing/ProcessState.h"
#include "platform/testing/TestEnv.h"
#include "platform/ui/Color.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/display/DisplayTestSupport.h"
#include "tests/support/display/XInput.h"

namespace vemo::test {

class FieldWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        using plat::display::Display;
        plat::testing::resetProcessState();
        ASSERT_TRUE(display_.started());
        window_ = plat::ui::Window::make({0, 0, 375, 300});
        root_ = std::make_shared<plat::ui::ViewController>();
        window_->setRootViewController(root_);
        root_->view()->setBackgroundColor(plat::ui::Color::white());
        addViews(*root_->view());
        window_->makeKeyAndVisible();
        env_.drain();
        gtkWindow_ = static_cast<GtkWindow*>(Display::nativeWindow(*window_));
        ASSERT_NE(gtkWindow_, nullptr);
        ASSERT_TRUE(waitForDisplay([&] { return Display::framesDrawn(*window_) > 0; }));
        input_.emplace(*window_);
        ASSERT_TRUE(input_->ready());
    }
    void TearDown() override {
        input_.reset();
        window_.reset();
        plat::testing::resetProcessState();
    }
    // Adds the test's views to the root screen's view (the window's size) before the window shows.
    virtual void addViews(plat::ui::View& root) = 0;

    plat::TestEnv env_;
    DisplayScope display_;
    plat::Ref<plat::ui::Window> window_;
    plat::Ref<plat::ui::ViewController> root_;
    GtkWindow* gtkWindow_ = nullptr;
    std::optional<XInput> input_;
};

}  // namespace vemo::test
