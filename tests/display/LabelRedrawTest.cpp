// A change to anything a label draws draws a new frame showing it: the window redraws only when
// its drawing's signature changed, and that signature reads a label through the same description
// the painter draws it from. Each case changes one property of a shown label and reads the
// window's pixels back.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/display/Display.h"
#include "platform/display/Screenshot.h"
#include "platform/testing/ProcessState.h"
#include "platform/testing/TestEnv.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "tests/display/DisplayTestSupport.h"

namespace vemo::test {
namespace {

using namespace plat::ui;
using plat::display::Display;
using plat::display::Pixels;

// How many pixels of `rect` differ between two frames.
int changedPixels(const Pixels& before, const Pixels& after, const Rect& rect) {
    int changed = 0;
    for (int y = int(rect.minY()); y < int(rect.maxY()); ++y)
        for (int x = int(rect.minX()); x < int(rect.maxX()); ++x) {
            const Color a = before.at(x, y), b = after.at(x, y);
            changed += a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a;
        }
    return changed;
}

TEST(LabelRedrawTest, ALabelsLineBreakModeOrLineCountChangedDrawsANewFrameWithTheChange) {
    plat::testing::resetProcessState();
    plat::TestEnv env;
    DisplayScope display;
    ASSERT_TRUE(display.started());
    auto window = Window::make({0, 0, 400, 200});
    auto root = View::make({0, 0, 400, 200});
    root->setBackgroundColor(Color::white());
    window->addSubview(root);
    // Too long for one line of its frame, short enough for two.
    auto label = Label::make({20, 40, 260, 60});
    label->setText("Order ORDER-2026-12-14-0000451 of the shop");
    root->addSubview(label);
    window->makeKeyAndVisible();
    env.drain();
    Display::syncNow();
    Pixels shown = nextFrame(*window);

    struct Case {
        const char* change;
        std::function<void(Label&)> apply;
    };
    const std::vector<Case> cases = {
        {"cut at its head instead of its tail", [](Label& l) { l.setLineBreakMode(LineBreakMode::byTruncatingHead); }},
        {"cut in its middle", [](Label& l) { l.setLineBreakMode(LineBreakMode::byTruncatingMiddle); }},
        {"two lines instead of one", [](Label& l) { l.setNumberOfLines(2); }},
        {"wrapped at characters instead of cut", [](Label& l) { l.setLineBreakMode(LineBreakMode::byCharWrapping); }},
        {"one line again", [](Label& l) { l.setNumberOfLines(1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        const Rect before = label->frame();
        const auto frames = Display::framesDrawn(*window);
        c.apply(*label);
        env.drain();
        Display::syncNow();
        ASSERT_EQ(label->frame(), before) << "the label keeps its frame; only its text is drawn otherwise";
        // The change alone must bring a frame: nothing else asks for one.
        EXPECT_TRUE(settle([&] { return Display::framesDrawn(*window) > frames; }, 3))
            << "no new frame was drawn for the change";
        auto now = plat::display::capture(*window);
        ASSERT_TRUE(now.has_value());
        EXPECT_GT(changedPixels(shown, *now, before), 20) << "the label's pixels still show the text as before";
        shown = std::move(*now);
    }
    plat::testing::resetProcessState();
}

}  // namespace
}  // namespace vemo::test
