/*
 * Keeps an expiry-date text field, its bound value and its month-and-year keyboard in step.
 * Changes arrive two ways, as picks (`didSelectMonth`, `didSelectYear`) and as typed or pasted
 * characters (`shouldChangeCharacters`), and both end in `applyPick`, which shows the text, binds
 * it, revalidates the keyboard and may end the editing. The binder holds the text with the mask's
 * placeholders, while the field drops them once editing ends, so the two can differ until
 * `textFieldDidBeginEditing` copies the bound value back. The keyboard is attached by `make`, not
 * by the constructor, and is rebuilt by `cleanOnError`.
 */
#include "sdk/Engine/PaymentForm/Renderer/ExpiryDateRenderer.h"

#include "platform/foundation/Calendar.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Utf.h"
#include "platform/ui/Layout.h"
#include "sdk/Engine/PaymentForm/Renderer/ExpiryEditing.h"
#include "sdk/Resources/Internationalization/Localizable.h"
#include "sdk/Util/MainThreadCheck.h"
#include "sdk/Util/Notifications.h"
#include "sdk/Util/ThemeResource.h"

namespace vemo {

namespace {

using Parts = ExpiryDateKeyboard::Parts;

Parts maskParts() { return ExpiryDateKeyboard::splitValue(kLangExpiryDateMask()); }

// The parts of a shown text, each missing one replaced by the mask's placeholder for it.
Parts completedParts(const std::string& text) {
    // On return both parts hold a value, if only an empty string, which is why the pick handlers
    // dereference them without a check.
    Parts parts = ExpiryDateKeyboard::splitValue(text);
    const Parts mask = maskParts();
    if (!parts.month) parts.month = mask.month.value_or("");
    if (!parts.year) parts.year = mask.year.value_or("");
    return parts;
}

}  // namespace

plat::Ref<ExpiryDateRenderer> ExpiryDateRenderer::make(plat::Ref<Field> field, plat::Ref<Binder> binder, int tag) {
    VEMO_MAIN_THREAD();
    auto renderer = std::make_shared<ExpiryDateRenderer>(std::move(field), std::move(binder), tag);
    // Must follow `make_shared`: `installKeyboard` calls `shared_from_this`, and inside the
    // constructor no shared pointer owns the object yet.
    renderer->installKeyboard();
    const std::string value = renderer->binder()->value();
    if (value.empty()) {
        renderer->binder()->bind(kLangExpiryDateMask());
    } else {
        const Parts parts = ExpiryDateKeyboard::splitValue(value);
        renderer->keyboardView_->configureKeyboardMonth(parts.month.value_or(""));
        renderer->keyboardView_->configureKeyboardYear(parts.year.value_or(""));
    }
    return renderer;
}

ExpiryDateRenderer::ExpiryDateRenderer(plat::Ref<Field> fieldModel, plat::Ref<Binder> fieldBinder, int tag)
    : TextFieldRenderer(std::move(fieldModel), std::move(fieldBinder), tag) {}

void ExpiryDateRenderer::installKeyboard() {
    keyboardView_ = ExpiryDateKeyboard::make({0, 0, 0, 300});
    // `shared_from_this` yields a base-class pointer here, hence the cast down to the type that
    // implements the keyboard's delegate protocol.
    keyboardView_->setDelegate(std::static_pointer_cast<ExpiryDateRenderer>(shared_from_this()));
    txtElement()->setInputView(keyboardView_);
}

plat::Ref<plat::ui::View> ExpiryDateRenderer::getView() {
    VEMO_MAIN_THREAD();
    auto container = initializeRenderView();
    // Half a row wide: the error's lines may use the container's margin beside the field.
    txtElement()->setErrorReach(20);
    keepRoomBelowField(*container);
    return container;
}

void ExpiryDateRenderer::cleanOnError() {
    VEMO_MAIN_THREAD();
    // Anything but true leaves the text, the binding and the keyboard as they are.
    if (field()->clearOnError != true) return;
    txtElement()->setText("");
    // The mask is bound, not an empty string, which puts the binder back in the state `make` gives
    // a field with no value.
    binder()->bind(kLangExpiryDateMask());
    installKeyboard();  // a fresh keyboard: no month or year marked
    post(NotificationName::DidPaymentFormValidationRequired, paymentInProcessInfo(true));
    txtElement()->setFirstStateColor(ThemeResource::getColorForTextError());
    txtElement()->setSecondStateColor(ThemeResource::getColorForTextError());
}

void ExpiryDateRenderer::textFieldDidBeginEditing(plat::ui::TextField& textField) {
    VEMO_MAIN_THREAD();
    // Brings back the placeholders that the end of the last edit hid: a field showing "05/" shows
    // "05/YYYY" again when the mask is "MM/YYYY".
    textField.setText(binder()->value());
    const std::string text = textField.textOrEmpty();
    keyboardView_->validateKeyboardValues(text.empty() ? kLangExpiryDateMask() : text);
}

bool ExpiryDateRenderer::shouldChangeCharacters(plat::ui::TextField& textField, plat::ui::Utf16Range range,
                                                const std::string& replacement) {
    VEMO_MAIN_THREAD();
    resetIdleTimer();
    // The field's text is only ever the month and year the typed digits set: the platform's own
    // edit is always refused, and an accepted one is shown and bound here instead.
    const std::string text = textField.textOrEmpty();
    const std::string mask = kLangExpiryDateMask();
    // The range counts UTF-16 units, so the text is measured the same way and not in bytes. For
    // "05/2027" a range at 0 of length 7 or more covers the whole text; an empty text never counts
    // as whole. Apart from this test the range is ignored: wherever the caret stands, digits are
    // added to and removed from the end of the parts.
    const bool wholeText = range.location == 0 && range.length >= plat::utf16Length(text) && !text.empty();
    const ExpiryEditing::Parts parts = ExpiryEditing::partsOf(text, mask);
    std::optional<ExpiryEditing::Parts> edited;
    // Counts user-visible characters, so one key that yields several bytes is still a key and not
    // a paste.
    const bool paste = plat::graphemeCount(replacement) > 1;
    if (replacement.empty()) {
        edited = ExpiryEditing::deleted(parts, wholeText);
    } else {
        // The current month is read afresh for each edit, in the Gregorian calendar, so a form
        // left open over a month's end follows the new month.
        const auto calendar = plat::Calendar::gregorian();
        const plat::Date now = plat::now();
        const ExpiryEditing::Today today{calendar.year(now), calendar.month(now)};
        // Typing over a selection of the whole text starts from empty parts, otherwise from the
        // parts held. A paste takes no account of the held parts at all.
        edited = paste ? ExpiryEditing::pasted(replacement, keyboardView_->yearsList(), today)
                       : ExpiryEditing::typed(wholeText ? ExpiryEditing::Parts{} : parts, replacement,
                                              keyboardView_->yearsList(), today);
    }
    // A refused key changes nothing; a refused paste says why (the field's own error).
    if (!edited && paste) showErrorLook(getErrorMessage());
    // An accepted edit can leave the text as it was, such as "/" typed after a complete month. It
    // stops here too, so nothing is bound or posted and an error on display stays.
    if (!edited || ExpiryEditing::textOf(*edited, mask) == text) return false;
    if (txtElement()->isErrorRevealed()) showNormalLook();
    // Only complete parts are marked. While the text is "1/YYYY" or "12/203", the unfinished part
    // is passed as an empty string.
    keyboardView_->markValue(edited->month.size() == 2 ? edited->month : "",
                             edited->year.size() == 4 ? edited->year : "");
    post(NotificationName::DidPaymentFormValidationRequired, paymentInProcessInfo(false));
    applyPick(ExpiryEditing::textOf(*edited, mask), false);
    return false;
}

void ExpiryDateRenderer::textFieldDidEndEditing(plat::ui::TextField& textField) {
    VEMO_MAIN_THREAD();
    const std::string text = textField.textOrEmpty();
    if (text == kLangExpiryDateMask()) {
        textField.setText("");
    } else {
        // A part equal to the mask's own counts as not entered: with the mask "MM/YYYY", "05/YYYY"
        // becomes "05/" and "MM/2027" becomes "/2027". Only the shown text is rewritten here; the
        // bound value keeps its placeholders.
        const Parts parts = ExpiryDateKeyboard::splitValue(text);
        const Parts mask = maskParts();
        const std::string month = parts.month && parts.month != mask.month ? *parts.month : "";
        const std::string year = parts.year && parts.year != mask.year ? *parts.year : "";
        // With neither part entered the result is an empty text, not a lone "/".
        textField.setText(month.empty() && year.empty() ? "" : month + "/" + year);
    }
    TextFieldRenderer::textFieldDidEndEditing(textField);
}

void ExpiryDateRenderer::didSelectMonth(const std::string& month) {
    VEMO_MAIN_THREAD();
    // The year already shown survives the pick: choosing "05" while "MM/2027" is shown gives
    // "05/2027".
    const Parts parts = completedParts(txtElement()->textOrEmpty());
    applyPick(month + "/" + *parts.year, true);
}

void ExpiryDateRenderer::didSelectYear(const std::string& year) {
    VEMO_MAIN_THREAD();
    const Parts parts = completedParts(txtElement()->textOrEmpty());
    applyPick(*parts.month + "/" + year, false);
}

// The order matters. `isValid` has to judge the newly bound value, and ending the editing comes
// last because `textFieldDidEndEditing` can rewrite the shown text that the steps before it read.
void ExpiryDateRenderer::applyPick(const std::string& text, bool caretAfterMonth) {
    txtElement()->setText(text);
    binder()->bind(txtElement()->textOrEmpty());
    post(NotificationName::DidChangeAutoFocusCapabilityRequired, autoFocusInfo(true));
    // Offset 2 is just past a two-digit month, in front of the "/".
    const auto caret = caretAfterMonth ? txtElement()->position(txtElement()->beginningOfDocument(), 2)
                                       : txtElement()->position(txtElement()->endOfDocument(), 0);
    // Equal start and end make a caret without a selection. When no position is returned, the
    // selection is left alone.
    if (caret) txtElement()->setSelectedTextRange(plat::ui::TextRange{*caret, *caret});
    const std::string shown = txtElement()->textOrEmpty();
    keyboardView_->validateKeyboardValues(shown.empty() ? kLangExpiryDateMask() : shown);
    if (isValid()) textFieldDidEndEditing(*txtElement());
}

}  // namespace vemo
