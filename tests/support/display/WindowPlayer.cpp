/*
 * Plays a person using the payment form: it sends clicks, typing and keys to the window and waits
 * after most of them until the form shows the effect. awaitForm has to succeed first, since it
 * finds the window and creates the input that the other steps send through. A step looks up its
 * control, has click wait until that is drawn, and passes each input through send, which tells the
 * observer before the window gets it. A condition that does not come true in time makes the step
 * return false.
 */
#include "tests/support/display/WindowPlayer.h"

#include <optional>
#include <string>
#include <vector>

#include "platform/display/Display.h"
#include "platform/display/GtkRuntime.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Responder.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "platform/web/WebView.h"
#include "sdk/Engine/PaymentForm/AuthenticationPanel.h"
#include "sdk/Engine/PaymentForm/PaymentFormViewController.h"
#include "sdk/Util/AccessibilityIdentifiersConstant.h"
#include "sdk/Util/CardNumberMasking.h"
#include "sdk/View/ExpiryDateKeyboard.h"
#include "tests/support/TextParts.h"
#include "tests/support/display/XInput.h"

namespace vemo::test {
namespace {

using plat::display::Display;
using plat::ui::Responder;
using plat::ui::TextField;
using Ids = AccessibilityIdentifiersConstant;

// How long the window may take to show one step's effect (a frame, a layout, a timer of the form).
constexpr double kStepSeconds = 10;

// The limit applies to one wait, not to a whole step, so typing a long number may take many times
// kStepSeconds before it gives up.
bool waitFor(const std::function<bool()>& done, double seconds = kStepSeconds) {
    return plat::display::GtkRuntime::runUntil(done, seconds);
}

}  // namespace

WindowPlayer::WindowPlayer(plat::Driver& driver, Log log) : driver_(driver), log_(std::move(log)), reader_(driver) {}

// Defined here because destroying input_ needs the full XInput type, which this file includes.
WindowPlayer::~WindowPlayer() = default;

void WindowPlayer::say(const std::string& line) const {
    if (log_) log_(line);
}

bool WindowPlayer::awaitForm(double seconds) {
    const bool drawn = waitFor(
        [&] {
            // Looked up again on every pass, because the window may not exist yet when the wait
            // begins.
            window_ = plat::ui::Application::shared().keyWindow();
            return window_ && reader_.form() && Display::framesDrawn(*window_) > 0;
        },
        seconds);
    if (!drawn) return false;
    // Until this is set, click refuses, and the steps that send keys directly test it themselves.
    input_ = std::make_unique<XInput>(*window_);
    return input_->ready();
}

bool WindowPlayer::click(const plat::ui::View& view) {
    std::optional<plat::ui::Rect> drawn;
    // The rectangle is read afresh on each pass, so the click goes to the middle of the place
    // where the view was last found drawn.
    if (!input_ || !waitFor([&] { return (drawn = Display::drawnRect(view)).has_value(); })) return false;
    send({Input::Click, {drawn->midX(), drawn->midY()}, {}});
    return true;
}

// Uses input_ without a test, so callers must have checked it or have come through a successful
// click.
void WindowPlayer::send(const Input& input) {
    if (observer_) observer_(input);
    if (input.kind == Input::Click)
        input_->click(input.point);
    else if (input.kind == Input::Type)
        input_->type(input.text);
    else
        input_->keys(input.text);
}

bool WindowPlayer::typeCardNumber(const std::string& number) {
    auto* field = driver_.findAs<TextField>(Ids::cardNumberField);
    // Typing goes to whichever field has the keyboard, so nothing is sent until this one is the
    // current responder.
    if (!field || !click(*field) || !waitFor([&] { return Responder::current() == field; })) return false;
    std::vector<std::string> brands = reader_.detectedBrands();
    bool typed = true;
    // Sends one character at a time and waits for it to show. After the third character of "4111"
    // the field's digits must be exactly "411", so the number has to be passed as digits without
    // spaces.
    for (size_t count = 1; typed && count <= number.size(); ++count) {
        send({Input::Type, {}, number.substr(count - 1, 1)});
        // The field formats what it takes: what counts is the digits it shows.
        typed = waitFor([&] { return digitsOf(field->textOrEmpty()) == number.substr(0, count); });
        if (auto now = reader_.detectedBrands(); now != brands) {
            brands = now;
            say("brands detected: " + joined(brands));
        }
    }
    // Once the form accepts the number it adds the card's fields.
    typed = typed && waitFor([&] { return driver_.find("expiryDate") != nullptr; });
    say("card number typed: " + maskCardNumbers(number) + (typed ? "" : " (refused)") +
        ", brand: " + reader_.detectedBrand());
    return typed;
}

bool WindowPlayer::chooseExpiry(int month, int year) {
    auto* field = driver_.findAs<TextField>("expiryDate");
    if (!field || !click(*field) || !waitFor([&] { return Responder::current() == field; })) return false;
    // Gives null when the field has no input view or another kind of keyboard, and the step then
    // ends before clicking a month.
    auto* keyboard = dynamic_cast<ExpiryDateKeyboard*>(field->inputView().get());
    // Month buttons are looked up by 100 plus the month, so March is 103.
    auto* monthKey = keyboard ? keyboard->monthButton(100 + month) : nullptr;
    auto table = keyboard ? keyboard->tbYears() : nullptr;
    if (!monthKey || !table || !click(*monthKey)) return false;
    // Month 3 gives "03/", which the field must start with before a year is picked; with 2030 the
    // final text must be "03/2030".
    const std::string monthText = (month < 10 ? "0" : "") + std::to_string(month) + "/";
    if (!waitFor([&] { return field->textOrEmpty().rfind(monthText, 0) == 0; })) return false;
    // The year's row, once the keyboard's list has laid it out in the window.
    const std::string rowId = Ids::expiryYearRowId(std::to_string(year));
    plat::ui::TableViewCell* row = nullptr;
    const bool shown = waitFor([&] {
        // Cleared on each pass so that a cell found earlier is not used after the list changes.
        // Only visible rows are searched and nothing scrolls, so the year must already be in view.
        row = nullptr;
        for (auto path : table->indexPathsForVisibleRows())
            if (auto cell = table->cellForRow(path); cell && cell->accessibilityIdentifier() == rowId) row = cell.get();
        return row && Display::drawnRect(*row).has_value();
    });
    if (!shown || !click(*row)) return false;
    if (!waitFor([&] { return field->textOrEmpty() == monthText + std::to_string(year); })) return false;
    say("expiry chosen: " + field->textOrEmpty());
    return true;
}

bool WindowPlayer::typeSecurityCode(const std::string& code) {
    auto* field = driver_.findAs<TextField>(Ids::cvvField);
    // Waits just one second for the focus to move by itself, then presses Tab; the full wait
    // follows either way.
    if (!field || !input_) return false;
    // The expiry keyboard moves on to the next field by itself on some forms.
    if (!waitFor([&] { return Responder::current() == field; }, 1)) send({Input::Keys, {}, "Tab"});
    bool typed = waitFor([&] { return Responder::current() == field; });
    for (size_t count = 1; typed && count <= code.size(); ++count) {
        send({Input::Type, {}, code.substr(count - 1, 1)});
        typed = waitFor([&] { return digitsOf(field->textOrEmpty()) == code.substr(0, count); });
    }
    if (typed) send({Input::Keys, {}, "Return"});
    // After Return the step counts as done only when no responder has the keyboard any more.
    typed = typed && waitFor([&] { return Responder::current() == nullptr; });
    say(std::string("security code typed") + (typed ? "" : " (refused)"));
    return typed;
}

bool WindowPlayer::clickPay() {
    auto* pay = driver_.findAs<plat::ui::Button>(Ids::payBtn);
    // The enabled state is read once, without waiting, while click does wait for the button to be
    // drawn. Success means the click was sent, not that the payment went through.
    if (!pay || !pay->isEnabled() || !click(*pay)) {
        say("pay refused (the button is not drawn or not enabled)");
        return false;
    }
    say("pay clicked");
    return true;
}

bool WindowPlayer::quit() {
    auto* button = driver_.findAs<plat::ui::Button>(Ids::btnQuitPaymentId);
    if (!button || !click(*button)) return false;
    say("form quit");
    return true;
}

// The caller supplies both conditions on the page's state; this method only clicks, types and asks
// them.
bool WindowPlayer::answerChallenge(const std::string& code, const std::function<bool()>& codeFieldFocused,
                                   const std::function<bool()>& answered) {
    auto* screen = reader_.form();
    plat::web::WebView* page = screen ? screen->authenticationPanel().webView().get() : nullptr;
    if (!page || !input_) return false;
    // Focus is asked for before each click, so a page that already has it is not clicked. Twenty
    // tries of one second bound the wait.
    for (int tries = 0; tries < 20 && !codeFieldFocused(); ++tries) {
        if (!click(*page)) return false;
        waitFor(codeFieldFocused, 1);
    }
    if (!codeFieldFocused()) {
        say("3-D Secure: the page's code field never took the keyboard");
        return false;
    }
    // The page reports its field focused when it loads, which does not yet mean the window gives
    // the page the keys (on a loaded machine they may not reach it): a try that reached nothing
    // is made again, clicking in the page first as a person would.
    for (int tries = 0; tries == 0 || (tries < 5 && !answered()); ++tries) {
        // The first try skips the click because the page has just reported its field focused.
        if (tries > 0 && !click(*page)) return false;
        // Selects what an earlier try may have left in the field, so the code replaces it instead
        // of being appended.
        send({Input::Keys, {}, "ctrl+a"});
        send({Input::Type, {}, code});
        send({Input::Keys, {}, "Return"});
        if (tries == 0) say("3-D Secure: the code is typed in the page and sent");
        // The result is not needed, as the loop asks again. Five tries of ten seconds make about
        // fifty seconds at most.
        waitFor(answered, 10);
    }
    return answered();
}

}  // namespace vemo::test
