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
#include "platform/testing/ProcessState.h"
#include "platform/testing/TestEnv.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Window.h"
#include "tests/display/DisplayTestSupport.h"

namespace vemo::test {
namespace {

using namespace plat::ui;
using plat::Ref;
using plat::display::Display;
using plat::display::Pixels;

int changedPixels(const Pixels& before, const Pixels& after, const Rect& rect) {
    int changed = 0;
    for (int y = int(rect.minY()); y < int(rect.maxY()); ++y)
        for (int x = int(rect.minX()); x < int(rect.maxX()); ++x) {
            const Color a = before.at(x, y), b = after.at(x, y);
            changed += a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a;
        }
    return changed;
}

TEST(ViewRedrawTest, AChangeToWhatAViewKindDrawsDrawsANewFrameWithTheChange) {
    plat::testing::resetProcessState();
    plat::TestEnv env;
    DisplayScope display;
    ASSERT_TRUE(display.started());
    auto window = Window::make({0, 0, 400, 200});
    auto root = View::make({0, 0, 400, 200});
    root->setBackgroundColor(Color::white());
    window->addSubview(root);
    window->makeKeyAndVisible();
    env.drain();
    Display::syncNow();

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
        env.drain();
        Display::syncNow();
        Pixels shown = nextFrame(*window);
        const auto frames = Display::framesDrawn(*window);
        c.apply(*view);
        env.drain();
        Display::syncNow();
        ASSERT_EQ(view->frame(), frame) << "the view keeps its frame; only its drawing shows the change";
        // The change alone must bring a frame: nothing else asks for one.
        EXPECT_TRUE(settle([&] { return Display::framesDrawn(*window) > frames; }, 3))
            << "no new frame was drawn for the change";
        auto now = plat::display::capture(*window);
        ASSERT_TRUE(now.has_value());
        EXPECT_GT(changedPixels(shown, *now, frame), 20) << "the view's pixels still show it as before";
        view->removeFromSuperview();
    }
    plat::testing::resetProcessState();
}

}  // namespace
}  // namespace vemo::test
