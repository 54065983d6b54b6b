// Where a person's keys land in the card form, played by real X input (XTest): keys typed faster
// than the window is drawn after the form moved the focus by itself reach the field that shows the
// focus, with that field's keyboard; a selection in the number is drawn; the security code's "?"
// opens its help by click, Enter and Space; a filled expiry opens its keyboard on the first click;
// Tab out of the card number goes on as Enter does, and Tab after a completed security code goes on
// to the next field; a pasted number keeps its digits
// whatever separates them; a pasted date is taken as typing it is; and Backspace behind a group's
// space takes the digit before it.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/display/KeyboardFocus.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ErrorTextField.h"
#include "sdk/Resources/Internationalization/Localizable.h"
#include "sdk/View/ExpiryDateKeyboard.h"
#include "sdk/View/HelperView.h"
#include "tests/display/CardFormFixture.h"
#include "tests/display/PresentationSupport.h"

namespace vemo::test {
namespace {

using namespace cardform;
using plat::display::KeyboardFocus;

// The focus as the toolkit has it: the text of the focused toolkit text widget under `field`'s
// middle, or null when the focused widget is not there.
bool toolkitFocusIn(const Window& window, const TextField& field) {
    auto* gtkWindow = static_cast<GtkWindow*>(Display::nativeWindow(window));
    GtkWidget* focus = gtkWindow ? gtk_root_get_focus(GTK_ROOT(gtkWindow)) : nullptr;
    if (!focus || !GTK_IS_TEXT(focus)) return false;
    graphene_rect_t bounds;
    if (!gtk_widget_compute_bounds(focus, GTK_WIDGET(gtkWindow), &bounds)) return false;
    const Rect at = placed(field);
    return bounds.origin.x <= at.midX() && at.midX() <= bounds.origin.x + bounds.size.width &&
           bounds.origin.y <= at.midY() && at.midY() <= bounds.origin.y + bounds.size.height;
}

// The security code's help, opened and closed as a person does, in the form of `Base`.
template <class Base> class HelpFixture : public Base {
protected:
    // The security code's "?" (the button showing it, under its larger touch area).
    Button* helpButton() {
        Button* found = nullptr;
        std::function<void(View&)> find = [&](View& v) {
            if (auto* b = dynamic_cast<Button*>(&v); b && b->currentTitle().value_or("") == "?" && !found) found = b;
            for (auto& sub : v.subviews()) find(*sub);
        };
        if (code && code->superview()) find(*code->superview());
        return found;
    }
    // The security-code help shown in the window, or null.
    HelperView* shownHelp() {
        auto* help = this->driver.template findAs<HelperView>(AccessibilityIdentifiersConstant::cvvHelperViewId);
        return help && help->window() == this->window.get() ? help : nullptr;
    }
    // Opens the help by `how` (a click, or a key on the "?" holding the focus), then closes it by its
    // button; a failure says which step did not happen.
    void helpOpensAndCloses(const std::string& how) {
        SCOPED_TRACE(how);
        Button* button = helpButton();
        ASSERT_NE(button, nullptr) << "the security code's \"?\"";
        if (how == "click") {
            this->input->click(*button);
        } else {
            ASSERT_TRUE(this->tabTo(*button));
            this->input->keys(how);
        }
        ASSERT_TRUE(waitForDisplay([&] { return shownHelp() != nullptr; })) << "the help does not open";
        this->advance(1);  // the dialog's entrance
        auto* close = this->driver.template findAs<Button>(AccessibilityIdentifiersConstant::btnCloseHelperViewId);
        ASSERT_NE(close, nullptr) << "the help's close button";
        ASSERT_TRUE(waitForDisplay([&] { return Display::drawnRect(*close).has_value(); }))
            << "the close button is not drawn";
        this->input->click(*close);
        this->advance(1);  // the dialog's exit
        ASSERT_TRUE(waitForDisplay([&] { return shownHelp() == nullptr && Responder::current() == code; }))
            << "the help does not close, or the security code does not edit again";
    }

    TextField* code = nullptr;
};

// The form with the holder's name after the security code.
class TypingFocusTest : public HelpFixture<ListCardFormTest> {
protected:
    void SetUp() override {
        HelpFixture<ListCardFormTest>::SetUp();
        if (HasFatalFailure()) return;
        // The help lays itself over the application's window; a host names none here, as the GTK
        // presentation's hosts do not.
        ASSERT_EQ(Application::shared().delegate(), nullptr);
    }
    // A card number typed key by key and accepted with Enter; then the expiry edits (clicked when
    // the focus did not go there).
    bool typeNumberUntilTheExpiryEdits() {
        if (!focusCardNumber()) {
            ADD_FAILURE() << "the card number did not take the focus";
            return false;
        }
        input->type("4970100000000014");
        if (!settle([&] { return cardNumber->textOrEmpty() == "4970 1000 0000 0014"; })) {
            ADD_FAILURE() << "the number shows \"" << cardNumber->textOrEmpty() << "\"";
            return false;
        }
        // A number of its brand's whole length moves the focus on by itself; Enter accepts a shorter one.
        if (Responder::current() == cardNumber) input->keys("Return");
        if (!settle([&] {
                return (expiry = driver.findAs<TextField>("expiryDate")) && Responder::current() != cardNumber;
            })) {
            ADD_FAILURE() << "Enter did not accept the number";
            return false;
        }
        if (Responder::current() != expiry) input->click(*expiry);
        if (!settle([&] { return Responder::current() == expiry; })) {
            ADD_FAILURE() << "the expiry does not edit";
            return false;
        }
        keyboard = dynamic_cast<ExpiryDateKeyboard*>(expiry->inputView().get());
        code = driver.findAs<TextField>(AccessibilityIdentifiersConstant::cvvField);
        holder = driver.findAs<TextField>("cardHolderName");
        if (!keyboard || !code || !holder) {
            ADD_FAILURE() << "the expiry's keyboard, the security code or the holder's name is missing";
            return false;
        }
        return true;
    }
    TextField* expiry = nullptr;
    TextField* holder = nullptr;
    ExpiryDateKeyboard* keyboard = nullptr;
};

// In a GTK host's loop, the expiry's digits, the security code and the holder's name typed in one
// go, faster than the window is drawn: each key after a field completes reaches the next one, which the toolkit
// focuses and whose keyboard (none for the security code) shows.
TEST_F(TypingFocusTest, KeysTypedAfterAnAutomaticMoveReachTheFieldShowingTheFocus) {
    ASSERT_TRUE(typeNumberUntilTheExpiryEdits());
    const std::string year = keyboard->yearsList().at(3);
    HostLoop host;
    input->type("12" + year.substr(2) + "123Ann");
    EXPECT_TRUE(runUntil([&] { return holder->textOrEmpty() == "Ann"; }, 10))
        << "the expiry holds \"" << expiry->textOrEmpty() << "\", the security code " << code->textOrEmpty().size()
        << " digits, the holder's name \"" << holder->textOrEmpty() << "\"";
    EXPECT_EQ(expiry->textOrEmpty(), "12/" + year);
    EXPECT_EQ(code->textOrEmpty(), "123");
    EXPECT_EQ(Responder::current(), holder);
    EXPECT_TRUE(toolkitFocusIn(*window, *holder)) << "the toolkit's focus is not in the holder's name";
    EXPECT_FALSE(Display::drawnRect(*keyboard->monthButton(101)).has_value()) << "the expiry's keyboard still shows";
}

// The "?" opens the security code's help on a click, and with Enter or Space once Tab reached it.
TEST_F(TypingFocusTest, TheSecurityCodesHelpOpensByClickEnterAndSpace) {
    ASSERT_TRUE(typeNumberUntilTheExpiryEdits());
    for (const char* how : {"click", "Return", "space"}) helpOpensAndCloses(how);
}

// In a GTK host's loop: a filled expiry, left by itself for the security code, clicked once: it
// edits and its keyboard opens.
TEST_F(TypingFocusTest, TheFirstClickOnAFilledExpiryOpensItsKeyboard) {
    ASSERT_TRUE(typeNumberUntilTheExpiryEdits());
    const std::string year = keyboard->yearsList().at(3);
    HostLoop host;
    input->type("12" + year.substr(2));
    ASSERT_TRUE(runUntil([&] { return Responder::current() == code; }, 10));
    input->click(*expiry);
    EXPECT_TRUE(runUntil(
        [&] { return Responder::current() == expiry && Display::drawnRect(*keyboard->monthButton(101)).has_value(); },
        10))
        << "the expiry " << (Responder::current() == expiry ? "edits without its keyboard" : "does not edit");
}

// A whole number pasted with Ctrl+V is taken as typing its digits would be, whatever separates its
// groups or follows it: its digits grouped.
TEST_F(TypingFocusTest, APastedNumberKeepsItsDigitsWhateverSeparatesThem) {
    GdkClipboard* clipboard = gdk_display_get_clipboard(gdk_display_get_default());
    for (const char* pasted : {"4970 1000 0000 0014", "4970-1000-0000-0014", "4970100000000014\n",
                               "4970-1000-0000-0014\n", "4970.1000.0000.0014\r\n"}) {
        SCOPED_TRACE(pasted);
        ASSERT_TRUE(focusCardNumber());
        for (const char* key : {"ctrl+a", "BackSpace"}) input->keys(key);
        ASSERT_TRUE(settle([&] { return cardNumber->textOrEmpty().empty(); }))
            << "the field shows \"" << cardNumber->textOrEmpty() << "\"";
        gdk_clipboard_set_text(clipboard, pasted);
        input->keys("ctrl+v");
        EXPECT_TRUE(settle([&] { return cardNumber->textOrEmpty() == "4970 1000 0000 0014"; }))
            << "the field shows \"" << cardNumber->textOrEmpty() << "\"";
    }
}

// Ctrl+A in the card number selects the whole number, and the selection is drawn behind its digits
// as in any entry: the pixels behind the text change from the field's background to a colour of
// their own (the number itself still stays off the primary selection: TextExportTest).
TEST_F(TypingFocusTest, ASelectionInTheNumberIsDrawn) {
    ASSERT_TRUE(focusCardNumber());
    input->type("497010000000");  // not complete yet: the number keeps the focus
    ASSERT_TRUE(settle([&] { return cardNumber->textOrEmpty() == "4970 1000 0000"; }));
    ASSERT_TRUE(settle([&] { return toolkitFocusIn(*window, *cardNumber); }));
    auto* gtkWindow = static_cast<GtkWindow*>(Display::nativeWindow(*window));
    graphene_rect_t bounds;
    ASSERT_TRUE(gtk_widget_compute_bounds(gtk_root_get_focus(GTK_ROOT(gtkWindow)), GTK_WIDGET(gtkWindow), &bounds));
    const Rect text{bounds.origin.x, bounds.origin.y, bounds.size.width, bounds.size.height};
    const Pixels unselected = nextFrame(*window);
    input->keys("ctrl+a");
    ASSERT_TRUE(settle([&] { return cardNumber->selectionRange().length == 14; }))
        << "selected " << cardNumber->selectionRange().length;
    const Pixels selected = nextFrame(*window);
    // Pixels of the text's widget that left the background for a colour neither white nor the
    // digits' ink.
    int tinted = 0, area = 0;
    for (int y = int(text.minY()); y < int(text.maxY()); ++y)
        for (int x = int(text.minX()); x < int(text.maxX()); ++x, ++area) {
            const Color now = selected.at(x, y), was = unselected.at(x, y);
            if (distance(was, Color::white()) < 0.05 && distance(now, was) > 0.08 &&
                distance(now, Color::black()) > 0.3)
                ++tinted;
        }
    EXPECT_GT(tinted, area / 5) << "of " << area << " pixels in " << show(text);
}

// Dates pasted into the expiry with Ctrl+V, each in place of the date shown, are taken as typing
// them is; one the field cannot read changes nothing and shows the field's error.
TEST_F(TypingFocusTest, ADatePastedIntoTheExpiryIsTakenAsTypingIt) {
    ASSERT_TRUE(typeNumberUntilTheExpiryEdits());
    auto* dated = dynamic_cast<ErrorTextField*>(expiry);
    ASSERT_NE(dated, nullptr);
    GdkClipboard* clipboard = gdk_display_get_clipboard(gdk_display_get_default());
    const std::string year = keyboard->yearsList().at(3), next = keyboard->yearsList().at(4);
    struct Case {
        std::string pasted;
        std::string shown;  // "": refused
    };
    const Case cases[] = {
        {"12/" + year.substr(2), "12/" + year}, {"01" + next.substr(2), "01/" + next},
        {"06/" + year + "\n", "06/" + year},    {"13/" + year.substr(2), ""},
        {year.substr(2) + "-12", ""},
    };
    std::string before;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pasted);
        if (Responder::current() != expiry) input->click(*expiry);
        ASSERT_TRUE(settle([&] { return Responder::current() == expiry; })) << "the expiry does not edit";
        before = expiry->textOrEmpty();
        gdk_clipboard_set_text(clipboard, c.pasted.c_str());
        input->keys("ctrl+v");
        if (!c.shown.empty()) {
            EXPECT_TRUE(settle([&] { return expiry->textOrEmpty() == c.shown; }))
                << "the expiry shows \"" << expiry->textOrEmpty() << "\"";
            EXPECT_FALSE(dated->isErrorRevealed()) << dated->errorText().value_or("");
            continue;
        }
        EXPECT_TRUE(waitForDisplay([&] {
            return dated->isErrorRevealed() && dated->errorText() == kLangInvalidDateError() &&
                   Display::drawnRect(dated->errorLabel()).has_value();
        })) << "no error shown: "
            << dated->errorText().value_or("(none)");
        EXPECT_EQ(expiry->textOrEmpty(), before);
    }
}

// Backspace right behind a group's space takes the digit before it: the rest is grouped again, the
// caret stays where that digit stood, and the number keeps the focus; the digit typed again there
// completes the number as before.
TEST_F(TypingFocusTest, BackspaceBehindAGroupsSpaceTakesTheDigitBeforeIt) {
    ASSERT_TRUE(typeNumberUntilTheExpiryEdits());
    ASSERT_TRUE(focusCardNumber());
    for (const char* key : {"End", "Left", "Left", "Left", "Left"}) input->keys(key);
    ASSERT_TRUE(settle([&] { return cardNumber->selectionRange().location == 15; }))
        << "the caret is at " << cardNumber->selectionRange().location;
    input->keys("BackSpace");
    EXPECT_TRUE(settle([&] { return cardNumber->textOrEmpty() == "4970 1000 0000 014"; }))
        << "the field shows \"" << cardNumber->textOrEmpty() << "\"";
    waitForDisplay([&] { return cardNumber->selectionRange().location == 13; });
    EXPECT_EQ(cardNumber->selectionRange().location, 13u);
    EXPECT_EQ(cardNumber->selectionRange().length, 0u);
    EXPECT_EQ(Responder::current(), cardNumber) << "the focus left the number";
    EXPECT_TRUE(toolkitFocusIn(*window, *cardNumber)) << "the toolkit's focus left the number";
    input->type("0");
    EXPECT_TRUE(settle([&] { return cardNumber->textOrEmpty() == "4970 1000 0000 0014"; }))
        << "the field shows \"" << cardNumber->textOrEmpty() << "\"";
}

// The form with the security code as its last field.
class LastFieldTypingFocusTest : public CardFormTest {};

// Once the security code, the last field, is complete and its editing ended, Tab goes on from the
// code in the screen's order, never back to the window's first control (the ✕).
TEST_F(LastFieldTypingFocusTest, TabAfterACompletedSecurityCodeGoesToTheNextStop) {
    ASSERT_TRUE(acceptCardNumber());
    auto* expiry = driver.findAs<TextField>("expiryDate");
    auto* code = driver.findAs<TextField>(AccessibilityIdentifiersConstant::cvvField);
    ASSERT_TRUE(expiry && code);
    auto* keyboard = dynamic_cast<ExpiryDateKeyboard*>(expiry->inputView().get());
    ASSERT_NE(keyboard, nullptr);
    if (Responder::current() != expiry) input->click(*expiry);
    ASSERT_TRUE(settle([&] { return Responder::current() == expiry; }));
    input->type("12" + keyboard->yearsList().at(3).substr(2));
    ASSERT_TRUE(settle([&] { return Responder::current() == code; }));
    input->type("123");
    ASSERT_TRUE(settle([&] { return code->textOrEmpty() == "123"; }))
        << "the code holds " << code->textOrEmpty().size() << " digits";
    // Enter (the bar's Done) ends the editing where the form did not: no field edits any more.
    if (Responder::current() == code) input->keys("Return");
    ASSERT_TRUE(settle([&] { return Responder::current() == nullptr; }))
        << "editing: " << Responder::current()->accessibilityIdentifier();
    ASSERT_TRUE(drawNextFrame(*window));
    const std::vector<View*> stops = KeyboardFocus(false).stops(*window);
    auto at = std::find(stops.begin(), stops.end(), code);
    ASSERT_NE(at, stops.end()) << "the code is a stop";
    View* next = *(at + 1 == stops.end() ? stops.begin() : at + 1);
    View* reached = tab();
    EXPECT_EQ(reached, next) << "Tab went to " << (reached ? reached->className() : "nothing") << " "
                             << (reached ? reached->accessibilityIdentifier() : "");
}

// The shop's test mode, "Credit cards" chosen on the selector: the card number alone until it is
// accepted.
class NumberTabTest : public CardFormTest {
protected:
    bool startsOnTheSelector() const override { return true; }
    std::string dnaJson() const override {
        return testing::editedDna("five-cards.json", [](plat::Dict& dna) {
            dna.erase("tokens");
            dna["mode"] = plat::Any(std::string("TEST"));
        });
    }
};

// Tab out of the card number does what Enter does: a number its brand refuses (a MASTERCARD one
// digit short) shows its error under the number, which keeps the focus for the keys typed next; a
// complete number is accepted and the focus goes to the expiry built for it, whose keyboard opens
// and takes the date typed next. Never to the window's ✕.
TEST_F(NumberTabTest, TabOutOfTheNumberGoesOnAsEnterDoes) {
    ErrorTextField* number = openCategoryForm("creditCards");
    ASSERT_NE(number, nullptr);
    cardNumber = number;
    const auto name = [](View* v) { return v ? v->className() + " " + v->accessibilityIdentifier() : "nothing"; };
    ASSERT_TRUE(focusCardNumber());
    input->type("520012000000002");
    ASSERT_TRUE(settle([&] { return number->textOrEmpty() == "5200 1200 0000 002"; }))
        << "the field shows \"" << number->textOrEmpty() << "\"";
    input->keys("Tab");
    std::optional<Rect> error;
    ASSERT_TRUE(waitForDisplay([&] {
        error = Display::drawnRect(number->errorLabel());
        return number->isErrorRevealed() && error && error->height() > 0;
    })) << "no error under the number; the focus went to "
        << name(keyboardFocus());
    EXPECT_EQ(number->errorText(), kLangInvalidCardError());
    EXPECT_GT(inkIn(nextFrame(*window), *error), 30) << "the error's text is not drawn at " << show(*error);
    EXPECT_EQ(keyboardFocus(), number) << "the focus went to " << name(keyboardFocus());

    // A VISA test card, short of its brand's longest numbers: nothing moves on before Tab.
    for (const char* key : {"ctrl+a", "BackSpace"}) input->keys(key);
    input->type("4000120000000016");
    ASSERT_TRUE(settle([&] { return number->textOrEmpty() == "4000 1200 0000 0016"; }))
        << "the field shows \"" << number->textOrEmpty() << "\"";
    input->keys("Tab");
    TextField* expiry = nullptr;
    ExpiryDateKeyboard* keyboard = nullptr;
    ASSERT_TRUE(waitForDisplay([&] {
        expiry = driver.findAs<TextField>("expiryDate");
        keyboard = expiry ? dynamic_cast<ExpiryDateKeyboard*>(expiry->inputView().get()) : nullptr;
        return expiry && keyboardFocus() == expiry && keyboard && Display::drawnRect(*keyboard->monthButton(101));
    })) << "Tab took the focus to "
        << name(keyboardFocus());
    EXPECT_FALSE(number->isErrorRevealed()) << number->errorText().value_or("");
    ASSERT_TRUE(drawnSteady(*expiry, *window)) << "the expiry is not drawn";
    const std::string year = keyboard->yearsList().at(3);
    input->type("12" + year.substr(2));
    EXPECT_TRUE(settle([&] { return expiry->textOrEmpty() == "12/" + year; }))
        << "the expiry shows \"" << expiry->textOrEmpty() << "\"";
}

// The payment-method selector first, for a saved card's form.
class SavedCardHelpTest : public HelpFixture<SavedCardSelectorTest> {};

// The saved card asking for its security code: its "?" opens the help as the card form's does.
TEST_F(SavedCardHelpTest, TheSecurityCodesHelpOpensByClickEnterAndSpace) {
    ASSERT_EQ(Application::shared().delegate(), nullptr);
    code = chooseFirstSavedCard();
    ASSERT_NE(code, nullptr);
    for (const char* how : {"click", "Return", "space"}) helpOpensAndCloses(how);
}

}  // namespace
}  // namespace vemo::test
