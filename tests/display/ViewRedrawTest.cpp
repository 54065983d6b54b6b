// A change to anything a button, a text field, a toolbar or an activity indicator draws draws a new
// frame showing it, as LabelRedrawTest shows for labels: the window redraws only when its drawing's
// signature changed, and the signature reads each kind through the description the painter draws
// it from. Each case shows one view, changes one property the painter reads, and reads the
// window's pixels back; the view keeps its frame, so only the drawing can show the change.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/display/Display.h"
#include "platform/display/Screenshot.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolbar.h"
#include "tests/display/RedrawFixture.h"

namespace vemo::test {
namespace {

using namespace plat::ui;
using plat::Ref;
using plat::display::Display;
using plat::display::Pixels;

class ViewRedrawTest : public RedrawFixture {};

TEST_F(ViewRedrawTest, AChangeToWhatAViewKindDrawsDrawsANewFrameWithTheChange) {
    struct Case {
        const char* change;
        std::function<Ref<View>()> make;  // placed at (20, 40, 260, 60)
        std::function<void(View&)> apply;
    };
    const Rect frame{20, 40, 260, 60};
    const std::vector<Case> cases = {
        {"a button's title font",
         [&] {
             auto button = Button::make(ButtonType::system, frame);
             button->setTitle("Pay 12.00 EUR");
             return button;
         },
         [](View& v) { static_cast<Button&>(v).titleLabel().setFont(Font::system(26)); }},
        {"a text field's border style",
         [&] {
             auto field = TextField::make(frame);
             field->setPlaceholder("Card number");
             return field;
         },
         [](View& v) { static_cast<TextField&>(v).setBorderStyle(TextBorderStyle::roundedRect); }},
        {"a toolbar's bar style", [&] { return Toolbar::make(frame); },
         [](View& v) { static_cast<Toolbar&>(v).setBarStyle(BarStyle::black); }},
        {"an activity indicator's colour",
         [&] {
             auto spinner = ActivityIndicator::make(frame);
             spinner->startAnimating();
             return spinner;
         },
         [](View& v) { static_cast<ActivityIndicator&>(v).setColor(Color::rgb(0.9, 0.1, 0.1)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        Ref<View> view = c.make();
        root->addSubview(view);
        env->drain();
        Pixels shown = nextFrame(*window);
        auto now = frameAfterChange(*view, frame, [&] { c.apply(*view); });
        ASSERT_TRUE(now.has_value());
        EXPECT_GT(changedPixels(shown, *now, frame), 20) << "the view's pixels still show it as before";
        view->removeFromSuperview();
    }
}

}  // namespace
}  // namespace vemo::test
