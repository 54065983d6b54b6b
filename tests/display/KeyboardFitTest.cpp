// The expiry's own keyboard in a real window, played by real X input (XTest): on a phone (a small
// one in Spanish, one in English) the field being edited stays in view above it, with the card
// number above that, and the error of a non-date pasted from another program's clipboard shows
// above it while it is up, in the window's pixels, with the library driven by GLib's loop as in a
// GTK host; on a tablet on its side its month keys spread across the window's width, as a system
// keyboard's do, and a click on the right-most one picks that month. The waits force nothing: they
// wait for the display's own passes and frames (waitForDisplay).

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/ErrorTextField.h"
#include "platform/ui/ScrollView.h"
#include "sdk/Resources/Internationalization/Localizable.h"
#include "sdk/View/ExpiryDateKeyboard.h"
#include "tests/display/CardFormFixture.h"
#include "tests/display/OtherProgramClipboard.h"
#include "tests/display/XScreen.h"

namespace vemo::test {
namespace {

using namespace cardform;

class KeyboardFitTest : public SettingCardFormTest {
protected:
    // The number accepted and the expiry editing, its keyboard drawn at the window's bottom; the
    // keyboard's top edge (window coordinates), or nothing (and a failure naming what did not happen).
    std::optional<double> editExpiry() {
        if (!atTheSettingsSize() || !acceptCardNumber()) return std::nullopt;
        expiry = driver.findAs<ErrorTextField>("expiryDate");
        keyboard = expiry ? dynamic_cast<ExpiryDateKeyboard*>(expiry->inputView().get()) : nullptr;
        if (!keyboard) {
            ADD_FAILURE() << "no expiry keyboard";
            return std::nullopt;
        }
        if (Responder::current() != expiry) input->click(*expiry);
        std::optional<double> top;
        const bool up = waitForDisplay([&] {
            advance(0.5);  // the form's scroll to the field
            const auto bar = Display::drawnRect(*expiry->inputAccessoryView());
            const auto keys = Display::drawnRect(*keyboard->monthButton(101));
            if (Responder::current() != expiry || !bar || !keys) return false;
            top = bar->minY();
            return true;
        });
        if (!up) ADD_FAILURE() << "the expiry does not edit with its keyboard drawn";
        return up ? top : std::nullopt;
    }

    ErrorTextField* expiry = nullptr;
    ExpiryDateKeyboard* keyboard = nullptr;
};

class SmallPhoneKeyboardTest : public KeyboardFitTest {};

// The part of the form a person sees above the keyboard holds the number and the expiry being
// edited, each with its name.
TEST_P(SmallPhoneKeyboardTest, TheNumberAndTheEditedExpiryShowAboveTheKeyboard) {
    const auto keyboardTop = editExpiry();
    ASSERT_TRUE(keyboardTop);
    auto* number = dynamic_cast<ErrorTextField*>(cardNumber);
    ASSERT_NE(number, nullptr);
    const ScrollView* scroll = nullptr;
    for (View* v = expiry->superview(); v && !scroll; v = v->superview()) scroll = dynamic_cast<ScrollView*>(v);
    ASSERT_NE(scroll, nullptr);
    const Rect form = Display::drawnRect(*scroll).value_or(Rect{});
    const Rect seen(form.minX(), form.minY(), form.width(), std::max(0.0, *keyboardTop - form.minY()));
    for (ErrorTextField* field : {number, expiry}) {
        SCOPED_TRACE(field->accessibilityIdentifier());
        for (View* part : {static_cast<View*>(field), static_cast<View*>(&field->placeholderLabel())}) {
            const auto drawn = Display::drawnRect(*part);
            ASSERT_TRUE(drawn) << describe(*part) << " is not drawn";
            EXPECT_TRUE(inside(*drawn, seen)) << describe(*part) << " lies outside the part of the form seen above "
                                              << "the keyboard " << show(seen);
        }
    }
}

// Text the field cannot read as a date, pasted from another program's clipboard with the keyboard
// up (the expiry reached by Enter, then again by a click), the library driven by GLib's loop as in a
// GTK host: the paste's text arrives on its own, in a later turn of the loop than its key. The
// field's error (three lines on a small phone in Spanish) is drawn, in the error colour, in the
// part of the window seen above the keyboard, which stays up.
TEST_P(SmallPhoneKeyboardTest, APastedNonDateShowsItsErrorAboveTheKeyboard) {
    const auto keyboardTop = editExpiry();
    ASSERT_TRUE(keyboardTop);
    const ScrollView* scroll = nullptr;
    for (View* v = expiry->superview(); v && !scroll; v = v->superview()) scroll = dynamic_cast<ScrollView*>(v);
    ASSERT_NE(scroll, nullptr);
    HostLoop host;
    const Color red = expiry->errorColor().value_or(Color::black());
    for (const char* pasted : {"garbage", "13/30"}) {
        SCOPED_TRACE(pasted);
        if (expiry->isErrorRevealed()) {
            // Left and edited again: the error hides until the next paste.
            input->keys("Escape");
            ASSERT_TRUE(waitForDisplay([&] { return Responder::current() != expiry; }));
            ASSERT_TRUE(clickShown(*input, *expiry, *window));
            ASSERT_TRUE(waitForDisplay([&] {
                advance(0.5);
                return Responder::current() == expiry && !expiry->isErrorRevealed() &&
                       Display::drawnRect(*keyboard->monthButton(101));
            })) << "the expiry does not edit again with its keyboard";
        }
        OtherProgramClipboard clipboard(pasted);
        ASSERT_TRUE(clipboard.owned());
        input->keys("ctrl+v");
        // The error laid out in the part of the form seen above the keyboard, and its text on the
        // screen there.
        std::optional<Rect> error;
        Rect seen;
        int inked = 0;
        const bool shown = waitForDisplay([&] {
            error = Display::drawnRect(expiry->errorLabel());
            const Rect form = Display::drawnRect(*scroll).value_or(Rect{});
            seen = Rect(form.minX(), form.minY(), form.width(), std::max(0.0, *keyboardTop - form.minY()));
            if (!expiry->isErrorRevealed() || !error || error->height() <= 0 || !inside(*error, seen)) return false;
            const auto screen = xWindowPixels(Display::nativeWindow(*window));
            if (!screen) return false;
            inked = 0;
            for (int y = int(error->minY()); y < int(error->maxY()); ++y)
                for (int x = int(error->minX()); x < int(error->maxX()); ++x)
                    if (distance(screen->at(x, y), red) < 0.2) ++inked;
            return inked > 30;
        });
        EXPECT_TRUE(shown) << (expiry->isErrorRevealed() ? "" : "no error revealed; ") << "the error at "
                           << (error ? show(*error) : "(not laid out)") << ", the form seen above the keyboard "
                           << show(seen) << ", " << inked << " pixels of the error's colour on the screen there";
        EXPECT_EQ(expiry->errorText(), kLangInvalidDateError());
        EXPECT_EQ(Responder::current(), expiry);
        EXPECT_TRUE(Display::drawnRect(*keyboard->monthButton(101))) << "the keyboard went down";
    }
}

INSTANTIATE_TEST_SUITE_P(Es, SmallPhoneKeyboardTest, ::testing::Values(LayoutSetting{320, 568, "es"}), settingName);
INSTANTIATE_TEST_SUITE_P(En, SmallPhoneKeyboardTest, ::testing::Values(LayoutSetting{375, 667, "en"}), settingName);

class TabletKeyboardTest : public KeyboardFitTest {};

// The twelve month keys spread over the window's width with the years beside them, and the
// right-most key, clicked, picks its month.
TEST_P(TabletKeyboardTest, TheMonthKeysSpanTheWidthAndTheRightMostOneIsPicked) {
    ASSERT_TRUE(editExpiry());
    const double width = window->frame().size.width;
    double left = width, right = 0;
    Button* rightMost = nullptr;
    for (int tag = 101; tag <= 112; ++tag) {
        Button* key = keyboard->monthButton(tag);
        ASSERT_NE(key, nullptr) << tag;
        const Rect drawn = Display::drawnRect(*key).value_or(Rect{});
        left = std::min(left, drawn.minX());
        if (drawn.maxX() > right + 0.5) {
            right = drawn.maxX();
            rightMost = key;
        }
    }
    const Rect years = Display::drawnRect(*keyboard->tbYears()).value_or(Rect{});
    EXPECT_LE(left, 1) << "the keys start at the window's left edge";
    EXPECT_GE(right, width / 2) << "the keys end at " << right << " of " << width;
    EXPECT_NEAR(years.minX(), right, 1) << "the years follow the keys: " << show(years);
    EXPECT_NEAR(years.maxX(), width, 1) << "the years reach the window's right edge: " << show(years);
    ASSERT_NE(rightMost, nullptr);
    const std::string month = rightMost->currentTitle().value_or("");
    input->click(*rightMost);
    EXPECT_TRUE(settle([&] { return expiry->textOrEmpty().rfind(month + "/", 0) == 0; }))
        << "a click on " << month << " left the field showing \"" << expiry->textOrEmpty() << "\"";
}

INSTANTIATE_TEST_SUITE_P(Landscape, TabletKeyboardTest, ::testing::Values(LayoutSetting{1024, 768, "en"}), settingName);

}  // namespace
}  // namespace vemo::test
