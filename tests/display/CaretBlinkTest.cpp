// A focused field's blinking caret, seen in the window: the toolkit redraws the window at every
// step of the caret's fading, and each of those frames draws the caret alone, the views around it
// reused as they were drawn, and solves nothing; a change to a view draws the views again. Those
// frames reach nothing of the platform's: the main loop runs no display pass for them.

#include <gtest/gtest.h>

#include "platform/ui/Label.h"
#include "tests/display/CardFormFixture.h"

namespace vemo::test {
namespace {

using namespace cardform;

class CaretBlinkTest : public CardFormTest {
protected:
    // The frames drawn so far and, of those, the ones that drew the views.
    struct Counts {
        unsigned long long frames = 0;
        unsigned long long viewFrames = 0;
    };
    Counts counts() const { return {Display::framesDrawn(*window), Display::framesWithViewsDrawn(*window)}; }
    // A label with text drawn above `y` (window coordinates) under `root`, or null.
    static Label* shownLabelAbove(View& root, double y) {
        if (auto* label = dynamic_cast<Label*>(&root); label && !label->text().value_or("").empty()) {
            const auto drawn = Display::drawnRect(*label);
            if (drawn && drawn->width() > 20 && drawn->maxY() <= y && drawn->minY() >= 0) return label;
        }
        for (auto& sub : root.subviews())
            if (Label* found = shownLabelAbove(*sub, y)) return found;
        return nullptr;
    }
};

TEST_F(CaretBlinkTest, TheBlinkingCaretRedrawsTheCaretAloneAndAChangedViewIsDrawnAgain) {
    ASSERT_TRUE(focusCardNumber());
    // The focus drawn (the field's look follows it), then the caret blinks on its own.
    ASSERT_TRUE(drawNextFrame(*window));
    const Counts focused = counts();
    const auto solves = Display::solveCount(*window);
    const Rect field = Display::drawnRect(*cardNumber).value_or(Rect{});
    ASSERT_GT(field.width(), 0) << "the card number is drawn";
    // Frames that the caret's blinking asked for, the caret's pixels changing among them.
    const Pixels first = plat::display::capture(*window).value_or(Pixels{});
    bool caretChanged = false;
    ASSERT_TRUE(settle([&] {
        if (!caretChanged) {
            const auto now = plat::display::capture(*window);
            caretChanged = now && changedIn(first, *now, field) > 0;
        }
        return caretChanged && counts().frames >= focused.frames + 10;
    })) << "the caret did not blink: "
        << counts().frames - focused.frames << " frames drawn";
    const Counts blinking = counts();
    EXPECT_EQ(Display::solveCount(*window), solves) << "the caret's frames solved the layout";
    EXPECT_EQ(blinking.viewFrames, focused.viewFrames)
        << (blinking.viewFrames - focused.viewFrames) << " of the " << (blinking.frames - focused.frames)
        << " frames of a blinking caret drew every view again";
    // Outside the field nothing changed in the window.
    const Pixels later = plat::display::capture(*window).value_or(Pixels{});
    const Rect above{0, 0, double(first.width), field.minY()};
    EXPECT_EQ(changedIn(first, later, above), 0) << "the window above the field changed while the caret blinked";

    // A view's change is drawn at once, the caret still blinking.
    Label* label = shownLabelAbove(*window, field.minY());
    ASSERT_NE(label, nullptr) << "no label is drawn above the card number";
    const Rect where = Display::drawnRect(*label).value_or(Rect{});
    // Drawn by the display pass that follows the change, as when a host changes it.
    label->setText("WWWWWWWWWWWWWWWWWWWW");
    ASSERT_TRUE(settle([&] { return counts().viewFrames > blinking.viewFrames; })) << "the change was not drawn";
    const Pixels changed = nextFrame(*window);
    EXPECT_GT(changedIn(later, changed, where), 0) << "the label's new text is not in the window";
}

TEST_F(CaretBlinkTest, TheBlinkingCaretsFramesRunNoDisplayPass) {
    ASSERT_TRUE(focusCardNumber());
    ASSERT_TRUE(drawNextFrame(*window));
    const Counts focused = counts();
    const auto passes = Display::displayPasses();
    // One wait for the caret's frames: its first turn drains what came before (one pass at most).
    ASSERT_TRUE(settle([&] { return counts().frames >= focused.frames + 20; }))
        << "the caret did not blink: " << counts().frames - focused.frames << " frames drawn";
    EXPECT_LE(Display::displayPasses() - passes, 1u)
        << "the " << counts().frames - focused.frames << " frames of a blinking caret ran "
        << Display::displayPasses() - passes << " display passes";
}

}  // namespace
}  // namespace vemo::test
