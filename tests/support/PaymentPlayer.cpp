/*
 * Plays a person's part on the payment screens through the driver: it taps buttons, types digits,
 * picks table rows and delivers the authentication page's message. An action looks up its screen
 * on the presentation chain or its control by identifier, performs the gesture, usually drains the
 * main loop so that the queued effects happen, and logs a line. A missing screen or control, or a
 * gesture the driver refuses, is reported as false, so callers must check the result before going
 * on to the next step.
 */
#include "tests/support/PaymentPlayer.h"

#include <string>

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ErrorTextField.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/ViewController.h"
#include "platform/web/ScriptMessage.h"
#include "sdk/Engine/PaymentForm/AuthenticationPanel.h"
#include "sdk/Engine/PaymentForm/PaymentFormViewController.h"
#include "sdk/Engine/PaymentForm/Renderer/PANRenderer.h"
#include "sdk/Engine/PaymentSelector/PaymentSelectorViewController.h"
#include "sdk/Engine/TestCardForm/TestCardFormViewController.h"
#include "sdk/Model/DNA/Category.h"
#include "sdk/Resources/Internationalization/Localizable.h"
#include "sdk/Util/AccessibilityIdentifiersConstant.h"
#include "sdk/Util/CardNumberMasking.h"
#include "sdk/View/DropDown/src/DropDownZQ.h"
#include "sdk/View/ExpiryDateKeyboard.h"
#include "sdk/View/MessageView.h"
#include "tests/support/DropDownZQTestAccess.h"
#include "tests/support/PANRendererTestAccess.h"
#include "tests/support/PaymentSelectorTestAccess.h"
#include "tests/support/TestCardFormTestAccess.h"
#include "tests/support/TextParts.h"

namespace vemo::test {
namespace {

using namespace plat::ui;

// Depth first, a view before its subviews, so the names come in the order of the view tree. Text
// fields without an identifier are left out.
void collectFields(View& view, std::vector<std::string>& names) {
    if (auto* field = dynamic_cast<TextField*>(&view); field && !field->accessibilityIdentifier().empty())
        names.push_back(field->accessibilityIdentifier());
    for (const auto& child : view.subviews()) collectFields(*child, names);
}

}  // namespace

PaymentPlayer::PaymentPlayer(plat::Driver& driver, Log log) : driver_(driver), log_(std::move(log)) {}

void PaymentPlayer::say(const std::string& line) const {
    // An empty log function is allowed and makes the player silent.
    if (log_) log_(line);
}

// Gives the first controller on the presentation chain that is a Screen or derives from it, or
// null when none is presented. The lookup is repeated on each call, so a screen that has been
// replaced is not used by mistake.
template <class Screen> Screen* PaymentPlayer::onChain() const {
    for (auto* screen : driver_.presentationChain())
        if (auto* found = dynamic_cast<Screen*>(screen)) return found;
    return nullptr;
}

bool PaymentPlayer::tapButton(const std::string& identifier) {
    auto* button = driver_.findAs<Button>(identifier);
    return button && driver_.tap(*button);
}

PaymentFormViewController* PaymentPlayer::form() const { return onChain<PaymentFormViewController>(); }

std::string PaymentPlayer::detectedBrand() const {
    auto* screen = form();
    // DEFAULT is also the answer when there is no form or no card-number renderer, so it does not
    // prove that a form is open.
    return screen && screen->panRender() ? screen->panRender()->activeCard().brandName : "DEFAULT";
}

std::vector<std::string> PaymentPlayer::detectedBrands() const {
    std::vector<std::string> names;
    if (auto* screen = form(); screen && screen->panRender())
        for (const auto& brand : screen->panRender()->allowedBrandList()) names.push_back(brand.brandName);
    return names;
}

// Ends the editing of a field with the last item of the toolbar above its keyboard. A field with
// no accessory view, or with one that is not a toolbar, gives false.
bool PaymentPlayer::tapDone(TextField& field) {
    auto* toolbar = dynamic_cast<Toolbar*>(field.inputAccessoryView().get());
    if (!toolbar || toolbar->items().empty()) return false;
    const bool tapped = driver_.tapBarButton(*toolbar->items().back());
    driver_.drain();
    return tapped;
}

// Types one digit at a time, draining after each, so that the field reacts to every keystroke as
// it would to a person's. With cardNumber set, the detected brands are compared after each digit
// and logged only when the list changes.
bool PaymentPlayer::typeDigits(const std::string& identifier, const std::string& digits, bool cardNumber) {
    auto* field = driver_.findAs<TextField>(identifier);
    if (!field || !driver_.tapTextField(*field)) return false;
    driver_.drain();
    std::vector<std::string> brands = detectedBrands();
    for (char digit : digits) {
        // A formatting field refuses the edit and sets the formatted text itself: what counts is
        // what the field shows afterwards.
        driver_.type(*field, std::string(1, digit));
        driver_.drain();
        if (!cardNumber) continue;
        if (auto now = detectedBrands(); now != brands) {
            brands = now;
            say("brands detected: " + joined(brands));
        }
    }
    // Only the digits are compared, since the field may show them grouped. If the field dropped
    // some, for example because it was full, the result is false and the editing is not ended.
    if (digitsOf(field->textOrEmpty()) != digits) return false;
    return tapDone(*field);
}

bool PaymentPlayer::typeCardNumber(const std::string& number) {
    const bool typed = typeDigits(AccessibilityIdentifiersConstant::cardNumberField, number, true);
    // The number is masked before it reaches the log; typeSecurityCode goes further and logs no
    // digits at all.
    say("card number typed: " + maskCardNumbers(number) + (typed ? "" : " (refused)") + ", brand: " + detectedBrand());
    return typed;
}

bool PaymentPlayer::typeSecurityCode(const std::string& code) {
    const bool typed = typeDigits(AccessibilityIdentifiersConstant::cvvField, code, false);
    say(std::string("security code typed") + (typed ? "" : " (refused)"));
    return typed;
}

bool PaymentPlayer::chooseExpiry(int month, int year) {
    auto* field = driver_.findAs<TextField>("expiryDate");
    if (!field || !driver_.tapTextField(*field)) return false;
    driver_.drain();
    auto* keyboard = dynamic_cast<ExpiryDateKeyboard*>(field->inputView().get());
    if (!keyboard) return false;
    // Month buttons are asked for by 100 plus the month, so March is 103.
    auto* monthButton = keyboard->monthButton(100 + month);
    if (!monthButton || !driver_.tap(*monthButton)) return false;
    driver_.drain();
    const auto& years = keyboard->yearsList();
    auto table = keyboard->tbYears();
    for (size_t row = 0; table && row < years.size(); ++row) {
        // Years are matched as text, and the position in the list is also the table row. A year
        // that is not offered gives false, though the month has been tapped by then.
        if (years[row] != std::to_string(year)) continue;
        if (!driver_.selectRow(*table, IndexPath::make(int(row), 0))) return false;
        driver_.drain();
        say("expiry chosen: " + field->textOrEmpty());
        return true;
    }
    return false;
}

std::vector<std::string> PaymentPlayer::offeredBrands() const {
    auto* screen = form();
    // A missing or hidden selection button means the person has no choice to make, so the result
    // is empty even when detectedBrands() is not.
    if (!screen || !screen->panRender() || !PANRendererTestAccess(*screen->panRender()).btnBrandSelection() ||
        PANRendererTestAccess(*screen->panRender()).btnBrandSelection()->isHidden())
        return {};
    return detectedBrands();
}

bool PaymentPlayer::chooseBrand(const std::string& brand) {
    auto* screen = form();
    if (!screen || !screen->panRender() || !PANRendererTestAccess(*screen->panRender()).btnBrandSelection())
        return false;
    if (!driver_.tap(*PANRendererTestAccess(*screen->panRender()).btnBrandSelection())) return false;
    driver_.drain();
    // The open list is found through a static lookup, which is why the tap on the button is
    // drained first.
    auto list = DropDownZQ::visibleDropDown();
    if (!list) return false;
    const auto& rows = list->dataSource();
    for (size_t row = 0; row < rows.size(); ++row) {
        // The name must match a row exactly. When none does, the result is false and the list is
        // not closed here.
        if (rows[row] != brand) continue;
        if (!driver_.selectRow(parts(*list).tableView(), IndexPath::make(int(row), 0))) return false;
        driver_.drain();
        say("brand chosen: " + detectedBrand());
        // Success is judged by the brand the form now reports, not by the row having been
        // accepted.
        return detectedBrand() == brand;
    }
    return false;
}

bool PaymentPlayer::tapPay() {
    // Nothing is drained after this tap, unlike in the other actions: work it queues waits until
    // the caller runs the main loop, which lets a test look at the state in between.
    if (!tapButton(AccessibilityIdentifiersConstant::payBtn)) {
        say("pay refused (the button is not enabled)");
        return false;
    }
    say("pay tapped");
    return true;
}

bool PaymentPlayer::quit() {
    if (!tapButton(AccessibilityIdentifiersConstant::btnQuitPaymentId)) return false;
    driver_.drain();
    say("form quit");
    return true;
}

std::optional<std::string> PaymentPlayer::message() const {
    auto* screen = form();
    // A message view that exists but has no superview is not on screen, so it counts as no
    // message.
    if (!screen || !screen->messageView() || !screen->messageView()->superview()) return std::nullopt;
    return screen->messageView()->getMessage();
}

bool PaymentPlayer::fieldInError(const std::string& fieldName) const {
    auto* field = driver_.findAs<ErrorTextField>(fieldName);
    // False also covers a field that was not found.
    return field && field->isErrorRevealed();
}

std::vector<std::string> PaymentPlayer::fieldNames() const {
    std::vector<std::string> names;
    // Asking isViewLoaded first keeps this query from touching a view that has not been loaded.
    if (auto* screen = form(); screen && screen->isViewLoaded()) collectFields(*screen->view(), names);
    return names;
}

// --- payment-method selector ------------------------------------------------------------------------

PaymentSelectorViewController* PaymentPlayer::selector() const { return onChain<PaymentSelectorViewController>(); }

bool PaymentPlayer::chooseCategory(const std::string& name) {
    auto* screen = selector();
    if (!screen) return false;
    const auto& categories = parts(*screen).categoryList();
    for (size_t index = 0; index < categories.size(); ++index) {
        // Null entries are skipped but still counted in index, which keeps the index in step with
        // the tile tags: the third category is looked up at kCategoryButtonTag + 2.
        if (!categories[index] || categories[index]->name != name) continue;
        auto* tile = dynamic_cast<Button*>(screen->view()->viewWithTag(screen->kCategoryButtonTag + int(index)));
        if (!tile || !driver_.tap(*tile)) return false;
        driver_.drain();
        say("category chosen: " + name);
        return true;
    }
    return false;
}

bool PaymentPlayer::chooseSavedCard(size_t index) {
    auto* screen = selector();
    // The index starts at 0 and is checked against the token list before it is turned into a tag;
    // the log counts from 1, so index 0 is logged as card 1.
    if (!screen || index >= parts(*screen).tokenList().size()) return false;
    auto* tile = dynamic_cast<Button*>(screen->view()->viewWithTag(screen->kTokenButtonTag + int(index)));
    if (!tile || !driver_.tap(*tile)) return false;
    driver_.drain();
    say("saved card chosen: " + std::to_string(index + 1));
    return true;
}

bool PaymentPlayer::quitSelector() {
    auto* screen = selector();
    auto cancel = screen ? parts(*screen).btnCancelPaymentSelector() : nullptr;
    if (!cancel || !driver_.tap(*cancel)) return false;
    driver_.drain();
    // Quitting takes two steps: the cancel button, then the accept action of an alert. The drain
    // between them lets the alert appear. If that action cannot be tapped, the result is false
    // with cancel already tapped.
    if (!driver_.tapAlertAction(kLangAcceptActionText())) return false;
    driver_.drain();
    say("selector quit");
    return true;
}

// --- test mode ---------------------------------------------------------------------------------------

TestCardFormViewController* PaymentPlayer::testCardForm() const { return onChain<TestCardFormViewController>(); }

bool PaymentPlayer::openTestCards() {
    if (!tapButton(AccessibilityIdentifiersConstant::testCardsBtn)) return false;
    driver_.drain();
    say("test cards opened");
    // The result comes from the presentation chain after the drain, so a tap that presents no
    // test-card screen gives false.
    return testCardForm() != nullptr;
}

bool PaymentPlayer::chooseTestCard(const std::string& brand, size_t row) {
    auto* screen = testCardForm();
    if (!screen) return false;
    if (!tapButton(AccessibilityIdentifiersConstant::brandButtonId(brand))) return false;
    driver_.drain();
    // The table is read after the brand's tap has been drained, so the row is picked from the
    // table as that tap left it. Rows start at 0, and row 0 is logged as #1.
    auto table = parts(*screen).tbOptions();
    if (!table || !driver_.selectRow(*table, IndexPath::make(int(row), 0))) return false;
    driver_.drain();
    say("test card chosen: " + brand + " #" + std::to_string(row + 1));
    return true;
}

// --- 3-D Secure ---------------------------------------------------------------------------------------

bool PaymentPlayer::authenticationShown() const {
    auto* screen = form();
    // A web view that exists but is hidden counts as not shown.
    return screen && screen->authenticationPanel().webView() && !screen->authenticationPanel().webView()->isHidden();
}

bool PaymentPlayer::passAuthentication(const plat::Any& result) {
    auto* screen = form();
    // This check also covers a missing form, since authenticationShown() does the same lookup;
    // screen and its web view can be dereferenced below.
    if (!authenticationShown()) return false;
    // Stands in for the page's own script by delivering result to the web view under the panel's
    // success message name. The drain that follows runs whether or not the message was accepted.
    const bool delivered =
        driver_.deliverScriptMessage(*screen->authenticationPanel().webView(), AuthenticationPanel::kSuccessMessage,
                                     result, plat::web::FrameInfo{true, "null", std::nullopt});
    driver_.drain();
    say(std::string("authentication ") + (delivered ? "passed" : "refused by the page"));
    return delivered;
}

}  // namespace vemo::test
