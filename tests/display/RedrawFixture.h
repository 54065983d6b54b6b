#pragma once
// The display tests that change one thing a shown view draws and read the window back: a white
// 400×200 key window on a fresh environment, the change applied and the window read once the
// change alone drew a frame, and the pixels that differ between two frames. Main thread only.
//
//     class MyRedrawTest : public vemo::test::RedrawFixture {};
//     TEST_F(MyRedrawTest, ...) { root->addSubview(view); ...; auto now = frameAfterChange(...); }

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "platform/display/Display.h"
#include "platform/display/Screenshot.h"
#include "platform/testing/ProcessState.h"
#include "platform/testing/TestEnv.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "tests/display/DisplayTestSupport.h"

namespace vemo::test {

// How many pixels of `rect` differ, in any channel, between two frames.
inline int changedPixels(const plat::display::Pixels& before, const plat::display::Pixels& after,
                         const plat::ui::Rect& rect) {
    int changed = 0;
    for (int y = int(rect.minY()); y < int(rect.maxY()); ++y)
        for (int x = int(rect.minX()); x < int(rect.maxX()); ++x) {
            const plat::ui::Color a = before.at(x, y), b = after.at(x, y);
            changed += a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a;
        }
    return changed;
}

class RedrawFixture : public ::testing::Test {
protected:
    void SetUp() override {
        plat::testing::resetProcessState();
        env.emplace();
        display.emplace();
        ASSERT_TRUE(display->started());
        window = plat::ui::Window::make({0, 0, 400, 200});
        root = plat::ui::View::make({0, 0, 400, 200});
        root->setBackgroundColor(plat::ui::Color::white());
        window->addSubview(root);
        window->makeKeyAndVisible();
        env->drain();
    }
    void TearDown() override {
        plat::testing::resetProcessState();
        root.reset();
        window.reset();
        display.reset();
        env.reset();
    }

    // Applies `change` to the shown `view` and reads the window once a frame was drawn for it; none
    // (and a failure) when the view did not keep `frame`, the only frame it may have (so only its
    // drawing can show the change), or the window could not be read. The change alone must bring
    // the frame: nothing else asks for one.
    std::optional<plat::display::Pixels> frameAfterChange(const plat::ui::View& view, const plat::ui::Rect& frame,
                                                          const std::function<void()>& change) {
        using plat::display::Display;
        const auto frames = Display::framesDrawn(*window);
        change();
        env->drain();
        if (view.frame() != frame) {
            ADD_FAILURE() << "the view moved from " << show(frame) << " to " << show(view.frame())
                          << "; it keeps its frame, only its drawing shows the change";
            return std::nullopt;
        }
        EXPECT_TRUE(waitForDisplay([&] { return Display::framesDrawn(*window) > frames; }, 3))
            << "no new frame was drawn for the change";
        auto now = plat::display::capture(*window);
        EXPECT_TRUE(now.has_value()) << "the window's pixels could not be read";
        return now;
    }

    std::optional<plat::TestEnv> env;
    std::optional<DisplayScope> display;
    plat::Ref<plat::ui::Window> window;
    plat::Ref<plat::ui::View> root;
};

}  // namespace vemo::test
