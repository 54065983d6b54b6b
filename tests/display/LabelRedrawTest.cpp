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
#include "platform/ui/Label.h"
#include "tests/display/RedrawFixture.h"

namespace vemo::test {
namespace {

using namespace plat::ui;
using plat::display::Display;
using plat::display::Pixels;

class LabelRedrawTest : public RedrawFixture {};

TEST_F(LabelRedrawTest, ALabelsLineBreakModeOrLineCountChangedDrawsANewFrameWithTheChange) {
    // Too long for one line of its frame, short enough for two.
    auto label = Label::make({20, 40, 260, 60});
    label->setText("Order ORDER-2026-12-14-0000451 of the shop");
    root->addSubview(label);
    env->drain();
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
        auto now = frameAfterChange(*label, before, [&] { c.apply(*label); });
        ASSERT_TRUE(now.has_value());
        EXPECT_GT(changedPixels(shown, *now, before), 20) << "the label's pixels still show the text as before";
        shown = std::move(*now);
    }
}

}  // namespace
}  // namespace vemo::test
