/*
 * Runs a text input whose edits it applies itself. An edit passes through shouldChangeCharacters,
 * which computes the proposed text, shows and binds it, and then either asks for a form check or
 * tries to end the editing. The idle timer reaches the same ending through executeAutoValidation,
 * and textFieldDidEndEditing judges the value, sets the look and asks for the next focus. The
 * binder's value, not the shown text, is what validation and the length checks read, so the two
 * must be changed together. Outward signals are notifications carrying this renderer as their
 * object, which requires it to be owned by a shared pointer.
 */
#include "sdk/Engine/PaymentForm/Renderer/TextFieldRenderer.h"

#include "platform/dispatch/MainQueue.h"
#include "platform/dispatch/NotificationCenter.h"
#include "platform/foundation/Utf.h"
#include "platform/ui/Layout.h"
#include "sdk/Engine/PaymentForm/Rule/VemoMaxLengthRule.h"
#include "sdk/Engine/PaymentForm/Rule/VemoMinLengthRule.h"
#include "sdk/Resources/Internationalization/Localizable.h"
#include "sdk/Util/MainThreadCheck.h"
#include "sdk/Util/Notifications.h"
#include "sdk/Util/ThemeResource.h"
#include "sdk/Util/UITextFieldExtension.h"

namespace vemo {

namespace {

using plat::ui::Attribute;
using plat::ui::Font;

// The row's usual height gives way to a shown error's room, and is weaker than the hold on the
// field's own height (the platform's default content hugging, 250): the row grows, not the field.
constexpr float kRowHeightPriority = 249;
// Below a shown error: the next field's floating name reaches this far above that field's row.
constexpr double kRoomBelowError = 4;

// Returns the first rule whose class is exactly Rule, passing over null entries and subclasses, or
// null when there is none. List order therefore decides between two rules of the same class.
template <class Rule> plat::Ref<Rule> firstRuleOfExactly(const Field& field) {
    for (const auto& rule : field.validatorList) {
        if (rule && plat::isExactly<Rule>(*rule)) return std::static_pointer_cast<Rule>(rule);
    }
    return nullptr;
}

// The theme's font at `size`, or the platform's default font when the name is not installed.
Font themeFont(const std::string& name, double size) {
    auto font = Font::named(name, size);
    return font ? *font : Font::system(size);
}

}  // namespace

// Shared ownership is needed from the start: post, connectEditing and the idle timer all derive
// their pointers from the owning one.
plat::Ref<TextFieldRenderer> TextFieldRenderer::make(plat::Ref<Field> field, plat::Ref<Binder> binder, int tag) {
    VEMO_MAIN_THREAD();
    return std::make_shared<TextFieldRenderer>(std::move(field), std::move(binder), tag);
}

// Sets up the text field from the theme and the field's definition. Colours, fonts and the enabled
// state are settled here once, so a later setField changes neither them nor the validator's rules.
TextFieldRenderer::TextFieldRenderer(plat::Ref<Field> fieldIn, plat::Ref<Binder> binderIn, int tag)
    : field_(std::move(fieldIn)), binder_(std::move(binderIn)) {
    const bool readOnly = field_->readOnly;
    txtElement_ = plat::ui::ErrorTextField::make({20, 120, 200, 30});
    txtElement_->setAccessibilityIdentifier(field_->fieldName);
    txtElement_->setFirstStateColor(ThemeResource::getColorForTextPlaceHolder());
    txtElement_->setFirstEditingColor(ThemeResource::getSdkPrimaryColor());
    txtElement_->setErrorColor(ThemeResource::getColorForTextError());
    txtElement_->setPlaceholderAnimated(false);
    txtElement_->setBorderStyle(plat::ui::TextBorderStyle::none);
    txtElement_->setSecondStateColor(ThemeResource::getColorForTextPlaceHolder());
    txtElement_->setDividerThickness(1);
    txtElement_->setSecondEditingColor(ThemeResource::getSdkPrimaryColor());
    txtElement_->setTextColor(readOnly ? ThemeResource::getColorForTextPlaceHolder()
                                       : ThemeResource::getColorForText());
    txtElement_->setAutocorrectionType(plat::ui::AutocorrectionType::no);
    txtElement_->setSpellCheckingType(plat::ui::SpellCheckingType::no);
    txtElement_->inputAssistantItem().leadingBarButtonGroups.clear();
    txtElement_->inputAssistantItem().trailingBarButtonGroups.clear();
    txtElement_->setTextContentType(std::nullopt);
    txtElement_->setPlaceholderOffset(10);
    // The error is read whole: it wraps within the field's width and the row makes room for it
    // (keepRoomBelowField).
    txtElement_->errorLabel().setNumberOfLines(0);
    txtElement_->errorLabel().setLineBreakMode(plat::ui::LineBreakMode::byWordWrapping);
    addDoneCancelToolbar(txtElement_);
    if (field_->isSensitive.value_or(false)) markAsSensitiveField(txtElement_);
    txtElement_->setTag(tag);
    txtElement_->setEnabled(!readOnly);
    txtElement_->setUserInteractionEnabled(!readOnly);
    if (const auto fontName = ThemeResource::getPreferredFontName()) {
        // Only the typeface is replaced: each label keeps its own point size, and a text field
        // without a font falls back to the system's size for 17.
        const double fieldSize = txtElement_->font() ? txtElement_->font()->pointSize : Font::system(17).pointSize;
        txtElement_->setFont(themeFont(*fontName, fieldSize));
        auto& errorLabel = txtElement_->errorLabel();
        errorLabel.setFont(themeFont(*fontName, errorLabel.effectiveFont().pointSize));
        auto& placeholderLabel = txtElement_->placeholderLabel();
        placeholderLabel.setFont(themeFont(*fontName, placeholderLabel.effectiveFont().pointSize));
    }
    validator_ = std::make_shared<Validator>();
    // Goes straight to the text field instead of through shouldChangeCharacters, so showing the
    // initial value starts no timer and posts nothing.
    txtElement_->setText(binder_->value());
    isAutoValidationEnabled_ = firstRuleOfExactly<VemoMinLengthRule>(*field_) != nullptr;
    txtElement_->setPlaceholder(getLabel());
    for (const auto& rule : field_->validatorList) validator_->addRule(rule);
}

TextFieldRenderer::~TextFieldRenderer() {
    // Off the main thread (the last holder may let go on a callback queue) the pending timer is
    // left to fire: it finds no renderer and does nothing.
    if (!plat::MainQueue::isMainThread()) return;
    if (auto timer = idleTimer_.lock()) timer->invalidate();
}

// The read-only test comes first because the user cannot correct such a field; a rule its value
// fails must not hold up the form.
bool TextFieldRenderer::isValid() {
    if (field_->readOnly) return true;
    return validator_->check(binder_->value());
}

plat::Ref<plat::ui::View> TextFieldRenderer::initializeRenderView() {
    auto container = plat::ui::View::make({20, 120, 200, 40});
    plat::ui::Layout::removeAll(*txtElement_);  // its constraints to the previous container go with the move
    container->addSubview(txtElement_);
    plat::ui::Layout::make(*txtElement_, [&](plat::ui::Maker& m) {
        m.top().equalTo(*container).offset(15);
        m.left().equalTo(*container).offset(20);
        m.right().equalTo(*container).offset(-20);
    });
    return container;
}

// initializeRenderView is virtual, so a subclass may supply its own container. The constraints
// added here relate it to the text field, which must already be inside it.
plat::Ref<plat::ui::View> TextFieldRenderer::getView() {
    VEMO_MAIN_THREAD();
    auto container = initializeRenderView();
    keepRoomBelowField(*container);
    plat::ui::Layout::make(
        *container, [&](plat::ui::Maker& m) { m.height().greaterThanOrEqualTo(*txtElement_, Attribute::height); });
    return container;
}

void TextFieldRenderer::keepRoomBelowField(plat::ui::View& container) {
    // Without an error the row is kDistanceBetweenRenderer below the field; the hidden error label
    // takes no height (the kit's), so only a shown error makes the row longer, by the error and
    // the room the next field's name takes floating above that field (a caption's line less the
    // 15 points the field sits below its row's top, and a gap).
    auto handles = plat::ui::Layout::make(container, [&](plat::ui::Maker& m) {
        // This first constraint must stay first, as its priority is lowered below through
        // handles.front(). The second repeats it as a lower limit at full strength, so an error
        // can push the row's bottom down but nothing can pull it above the usual distance.
        m.bottomMargin().equalTo(*txtElement_, Attribute::bottomMargin).offset(kDistanceBetweenRenderer);
        m.bottomMargin().greaterThanOrEqualTo(*txtElement_, Attribute::bottomMargin).offset(kDistanceBetweenRenderer);
        m.bottom().greaterThanOrEqualTo(txtElement_->errorLabel(), Attribute::bottom).offset(kRoomBelowError);
    });
    handles.front()->constraint().priority = kRowHeightPriority;
}

bool TextFieldRenderer::getIfBelongsToRender(const plat::ui::TextField& textField) const {
    return &textField == txtElement_.get();
}

void TextFieldRenderer::cleanOnError() {
    VEMO_MAIN_THREAD();
    // clearOnError is optional, so an unset value counts as false and leaves the field alone.
    if (field_->clearOnError != true) return;
    // An empty replacement passes the maximum-length rule, so the clear is not refused by it. The
    // call is virtual and a subclass's own editing runs here. The notification with true follows
    // whatever the edit itself posted, and the error colours come last so that the edit cannot
    // reset them.
    shouldChangeCharacters(*txtElement_, wholeTextRange(), "");
    post(NotificationName::DidPaymentFormValidationRequired, paymentInProcessInfo(true));
    txtElement_->setFirstStateColor(ThemeResource::getColorForTextError());
    txtElement_->setSecondStateColor(ThemeResource::getColorForTextError());
}

plat::Ref<plat::ui::TextField> TextFieldRenderer::focusField() const { return txtElement_; }

void TextFieldRenderer::connectEditing() {
    // The cast goes down to this class first and then up to the delegate base, which gives a
    // pointer to the right base of the same object with shared ownership.
    txtElement_->setDelegate(std::static_pointer_cast<plat::ui::TextFieldDelegate>(
        std::static_pointer_cast<TextFieldRenderer>(shared_from_this())));
}

bool TextFieldRenderer::takeFocus() {
    VEMO_MAIN_THREAD();
    return txtElement_->becomeFirstResponder();
}

void TextFieldRenderer::setError() {
    VEMO_MAIN_THREAD();
    txtElement_->setErrorText(kLangInvalidFieldError());
    txtElement_->setErrorRevealed(true);
    txtElement_->setFirstStateColor(ThemeResource::getColorForTextError());
    txtElement_->setSecondStateColor(ThemeResource::getColorForTextError());
}

std::string TextFieldRenderer::getErrorMessage() const {
    return Field::getValidatorErrorMessageByName(field_->fieldName);
}

// --- editing --------------------------------------------------------------------------------------

bool TextFieldRenderer::shouldChangeCharacters(plat::ui::TextField& textField, plat::ui::Utf16Range range,
                                               const std::string& replacement) {
    VEMO_MAIN_THREAD();
    resetIdleTimer();
    // The platform counts in UTF-16 units, so the range is applied in those units: location 1,
    // length 1 and "x" turn "abc" into "axc".
    const auto proposed = plat::replaceUtf16Range(textField.textOrEmpty(), range.location, range.length, replacement);
    if (!proposed) return false;  // a range that does not fit the text: nothing to apply
    const auto maxRule = firstRuleOfExactly<VemoMaxLengthRule>(*field_);
    if (!maxRule) {
        textField.setText(*proposed);
        binder_->bind(*proposed);
        post(NotificationName::DidPaymentFormValidationRequired, paymentInProcessInfo(false));
        return false;
    }
    // Deletions skip the rule, so a bound text that is already too long can still be shortened
    // step by step.
    if (!replacement.empty() && !maxRule->validate(*proposed)) return false;
    binder_->bind(*proposed);
    textField.setText(*proposed);
    // The length is read back from the binder and counted in grapheme clusters, so a combined
    // emoji counts as one. With a maximum of 3, typing "3" behind "12" gives 3 and tries to end
    // the editing; deleting back to 2 posts the form check instead.
    const auto boundLength = static_cast<std::int64_t>(plat::graphemeCount(binder_->value()));
    if (boundLength == maxRule->defaultLength) {
        executeAutoValidation();
    } else {
        post(NotificationName::DidPaymentFormValidationRequired, paymentInProcessInfo(false));
    }
    // The text has been set already; answering true would let the platform apply the same edit a
    // second time.
    return false;
}

void TextFieldRenderer::executeAutoValidation() {
    const auto length = static_cast<std::int64_t>(plat::graphemeCount(binder_->value()));
    // With a minimum of 3, two characters leave the field in editing and three end it. Without a
    // minimum rule the limit is 0, so reaching the maximum length is enough.
    if (length >= getMinLength()) textFieldDidEndEditing(*txtElement_);
}

std::int64_t TextFieldRenderer::getMinLength() const {
    const auto rule = firstRuleOfExactly<VemoMinLengthRule>(*field_);
    return rule ? rule->defaultLength : 0;
}

void TextFieldRenderer::resetIdleTimer() {
    // Posted ahead of the test below, so fields without auto-validation send it too.
    post(NotificationName::DidChangeAutoFocusCapabilityRequired, autoFocusInfo(true));
    if (!isAutoValidationEnabled_) return;
    // The earlier timer is cancelled so that the delay counts from the last edit: edits at 0.0 and
    // 0.6 seconds lead to one validation at 1.6.
    if (auto timer = idleTimer_.lock()) timer->invalidate();
    const plat::Weak<plat::Object> weakSelf = weak_from_this();
    idleTimer_ = plat::Timer::scheduled(kAutoValidationDelay, nullptr, [weakSelf] {
        auto self = std::dynamic_pointer_cast<TextFieldRenderer>(weakSelf.lock());
        if (!self) return;
        try {
            self->executeAutoValidation();
        } catch (...) {
            // The main loop must not see an exception; the field simply stays in editing.
        }
    });
}

void TextFieldRenderer::invalidateIdleTimer() {
    if (auto timer = idleTimer_.lock()) timer->invalidate();
}

bool TextFieldRenderer::textFieldShouldBeginEditing(plat::ui::TextField&) {
    VEMO_MAIN_THREAD();
    post(NotificationName::DidChangeAutoFocusCapabilityRequired, autoFocusInfo(false, txtElement_));
    txtElement_->setErrorRevealed(false);
    txtElement_->setFirstStateColor(ThemeResource::getColorForTextPlaceHolder());
    // The layout runs right away, so the hidden error and the new colour are in place before
    // editing begins.
    txtElement_->layoutSubviews();
    return true;
}

// The look is set before the focus is given up, because resigning can call this method again; the
// second pass judges the same bound value and arrives at the same look. The next focus is
// requested for an invalid value too, so the error does not hold the user in the field.
void TextFieldRenderer::textFieldDidEndEditing(plat::ui::TextField&) {
    VEMO_MAIN_THREAD();
    if (isValid()) {
        showNormalLook();
        invalidateIdleTimer();
    } else {
        showErrorLook(getErrorMessage());
    }
    txtElement_->resignFirstResponder();
    post(NotificationName::DidNextFocusRequired, renderTagInfo(txtElement_->tag()));
}

bool TextFieldRenderer::textFieldShouldReturn(plat::ui::TextField& textField) {
    VEMO_MAIN_THREAD();
    // No check is made here: it follows from the end of editing that the resignation brings about.
    textField.resignFirstResponder();
    return true;
}

// --- helpers ------------------------------------------------------------------------------------

plat::ui::Utf16Range TextFieldRenderer::wholeTextRange() const {
    // Measured in UTF-16 units to match the range shouldChangeCharacters takes. A letter and an
    // emoji outside the basic plane make 3, and a count of characters would leave part of the text
    // behind.
    return {0, plat::utf16Length(txtElement_->textOrEmpty())};
}

void TextFieldRenderer::post(const char* name, std::optional<plat::Dict> userInfo) {
    plat::NotificationCenter::defaultCenter().post(name, shared_from_this(), std::move(userInfo));
}

// Clears the error text as well as hiding it, unlike the start of editing, which only hides it.
// Both state colours are reset because showErrorLook changes both.
void TextFieldRenderer::showNormalLook() {
    txtElement_->setErrorText(std::nullopt);
    txtElement_->setErrorRevealed(false);
    txtElement_->setFirstStateColor(ThemeResource::getColorForTextPlaceHolder());
    txtElement_->setSecondStateColor(ThemeResource::getColorForTextPlaceHolder());
    txtElement_->setNeedsLayout();
}

void TextFieldRenderer::showErrorLook(const std::string& errorText) {
    txtElement_->setErrorText(errorText);
    txtElement_->setErrorRevealed(true);
    txtElement_->setFirstStateColor(ThemeResource::getColorForTextError());
    txtElement_->setSecondStateColor(ThemeResource::getColorForTextError());
    txtElement_->setNeedsLayout();
}

}  // namespace vemo
