// A window that goes to a screen of twice the scale (its surface's scale-factor changes under it, as
// a move to another monitor changes it) shows its views drawn at that scale at once: a kept frame
// whose views the GL renderer's pictures hold at the scale before is never replayed there, upscaled
// and blurred. Played with the GL renderer (the one pictures are made for), at scale 1 and then 2,
// and read back from the X server as the screen shows it.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/display/Display.h"
#include "platform/testing/ProcessState.h"
#include "platform/testing/TestEnv.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "tests/display/DisplayTestSupport.h"
#include "tests/display/XScreen.h"

namespace vemo::test {
namespace {

using namespace plat::ui;
using plat::Ref;
using plat::display::Display;
using plat::display::Pixels;

class FrameScaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The toolkit takes the renderer named here for the windows it makes from now on (and
        // keeps the first it made: under ctest each display test is a process of its own).
        if (const char* renderer = std::getenv("GSK_RENDERER")) renderer_ = renderer;
        setenv("GSK_RENDERER", "gl", 1);
        plat::testing::resetProcessState();
        env_.emplace();
        display_.emplace();
    }
    void TearDown() override {
        if (scaled_) setXScale(1);
        plat::testing::resetProcessState();
        display_.reset();
        env_.reset();
        if (renderer_)
            setenv("GSK_RENDERER", renderer_->c_str(), 1);
        else
            unsetenv("GSK_RENDERER");
    }

    std::optional<std::string> renderer_;
    std::optional<plat::TestEnv> env_;
    std::optional<DisplayScope> display_;
    bool scaled_ = false;
};

// Whether column `x` of `shot` holds a line `width` pixels wide, black between white, at row `y`.
std::string lineAt(const Pixels& shot, int x, int width, int y) {
    std::string seen;
    for (int at = x - 1; at <= x + width; ++at) {
        const Color c = shot.at(at, y);
        const bool inside = at >= x && at < x + width;
        const double want = inside ? 0 : 1;
        if (c.r != want || c.g != want || c.b != want)
            seen +=
                " (" + std::to_string(at) + ", " + std::to_string(y) + ") is grey " + std::to_string(int(c.r * 255));
    }
    return seen;
}

TEST_F(FrameScaleTest, AWindowMovedToAScreenOfTwiceTheScaleShowsItsViewsDrawnAtThatScale) {
    ASSERT_TRUE(display_->started());
    auto window = Window::make({0, 0, 200, 120});
    auto root = View::make({0, 0, 200, 120});
    root->setBackgroundColor(Color::white());
    window->addSubview(root);
    // A line one point wide: a pixel at scale 1, two at scale 2, black between white pixels.
    auto line = View::make({50, 10, 1, 100});
    line->setBackgroundColor(Color::black());
    root->addSubview(line);
    // Shown, then laid out and drawn by the display's pass after the show.
    window->makeKeyAndVisible();
    env_->drain();
    auto* gtkWindow = static_cast<GtkWindow*>(Display::nativeWindow(*window));
    ASSERT_NE(gtkWindow, nullptr);
    GtkWidget* canvas = gtk_window_get_child(gtkWindow);
    ASSERT_TRUE(settle([&] { return gtk_widget_get_mapped(canvas) && Display::framesDrawn(*window) > 0; }));
    const std::string renderer = G_OBJECT_TYPE_NAME(gtk_native_get_renderer(GTK_NATIVE(gtkWindow)));
    if (renderer != "GskGLRenderer")
        GTEST_SKIP() << "the toolkit made its " << renderer << " before this test: run it in a process of its own";

    // A frame where nothing the views draw changed (as a caret's blink brings) replays the views'
    // drawing, drawn into pictures at scale 1.
    ASSERT_TRUE(drawNextFrame(*window));
    ASSERT_GT(Display::framesDrawn(*window), Display::framesWithViewsDrawn(*window)) << "no frame was replayed";
    std::optional<Pixels> shot = xWindowPixels(gtkWindow);
    ASSERT_TRUE(shot.has_value());
    ASSERT_EQ(shot->width, 200);
    EXPECT_EQ(lineAt(*shot, 50, 1, 60), "");

    // The screen's scale doubles under the window: the toolkit draws it again, and so does the next
    // frame that changes nothing the views draw.
    const auto before = Display::framesDrawn(*window);
    ASSERT_TRUE(setXScale(2));
    scaled_ = true;
    ASSERT_TRUE(settle([&] {
        return gtk_widget_get_scale_factor(canvas) == 2 && Display::framesDrawn(*window) > before;
    })) << "no frame was drawn at scale 2";
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame == 0 ? "the frame the new scale brought" : "a frame that changes nothing");
        if (frame == 1) {
            ASSERT_TRUE(drawNextFrame(*window));
        }
        shot = xWindowPixels(gtkWindow);
        ASSERT_TRUE(shot.has_value());
        ASSERT_EQ(shot->width, 400);
        for (int y : {30, 120, 200}) EXPECT_EQ(lineAt(*shot, 100, 2, y), "") << "the line is not drawn at scale 2";
    }
}

}  // namespace
}  // namespace vemo::test
