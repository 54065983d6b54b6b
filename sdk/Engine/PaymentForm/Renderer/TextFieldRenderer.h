#pragma once
// A field of a card definition shown as a one-line text input (the kit's error text field,
// `txtElement`) bound to the payment data. Base of every text-like renderer: drop-down (list,
// installments), expiry date, card number, security code.
//
// Construction (`make`): the field's name becomes the text field's accessibility identifier, the
// field's label its placeholder, the value already bound under the field's key its text; a
// read-only field is disabled and greyed; every rule of the field goes into the validator in order;
// auto-validation is on when a rule of exactly the class VemoMinLengthRule is present (a subclass
// does not count). The Close/Done bar is installed. No delegate is set: the form screen makes the
// renderer the delegate of `txtElement` when it lays the renderers out.
//
// Editing (the text field's delegate):
//  - every edit first restarts the idle timer (`resetIdleTimer`: posts DidChangeAutoFocusCapability-
//    Required {true}; with auto-validation, (re)schedules `executeAutoValidation` 1.0 s later);
//  - the edit is applied by the renderer itself and the platform is always answered false: the
//    proposed text (UTF-16 range from the platform, lengths in grapheme clusters) is shown and bound
//    when the field has no maximum-length rule (exact class VemoMaxLengthRule), when the replacement
//    is empty (deletions and clears are always accepted), or when that rule accepts it; a refused
//    edit, or a range that does not fit the text, changes nothing;
//  - an accepted edit posts DidPaymentFormValidationRequired {false}, except when the bound value
//    reaches exactly the maximum length: then `executeAutoValidation` runs instead;
//  - `executeAutoValidation` ends the editing when the bound value has at least `getMinLength()`
//    characters; the end of editing shows the field's own error text (or hides it), resigns the
//    text field and posts DidNextFocusRequired {tag}, valid or not. Ending the editing of the
//    focused field makes the platform deliver the end of editing once more from inside the
//    resignation (two next-focus requests with the same tag, same final state);
//  - beginning to edit posts DidChangeAutoFocusCapabilityRequired {false, active field} and hides
//    the error label (its text stays).
// `isValid()` judges the bound value (not the shown text); a read-only field is always valid.
// `cleanOnError()` (only for a field marked clearOnError) clears through the change operation, then
// posts DidPaymentFormValidationRequired {true} and turns the placeholder and divider to the error
// colour. `setError()` shows the general invalid-field text.
//
// Every operation listed as virtual is overridden by some subclass and reached through the
// vtable, the delegate operations included, so the renderer's own calls meet the overrides.
// Ownership: the renderer owns its text field and validator and shares its field and binder; the
// idle timer is held weakly by the renderer and holds the renderer weakly too, so a renderer the
// form has dropped is not kept alive by a pending auto-validation (destruction cancels it).
// Main thread only; the timer fires on the main loop and never lets an exception escape.

#include "platform/dispatch/Timer.h"
#include "platform/foundation/Any.h"
#include "platform/ui/ErrorTextField.h"
#include "platform/ui/TextFieldDelegate.h"
#include "sdk/Engine/PaymentForm/Binder.h"
#include "sdk/Engine/PaymentForm/Renderer/Core/AbstractRendererProtocol.h"
#include "sdk/Engine/PaymentForm/Rule/Core/Validator.h"
#include "sdk/Model/DNA/Field.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vemo {

class TextFieldRenderer : public AbstractRendererProtocol, public plat::ui::TextFieldDelegate {
public:
    static constexpr double kAutoValidationDelay = 1.0;

    static plat::Ref<TextFieldRenderer> make(plat::Ref<Field> field, plat::Ref<Binder> binder, int tag);
    // Use `make` (subclasses: their own `make`); the renderer must be owned by a plat::Ref.
    TextFieldRenderer(plat::Ref<Field> field, plat::Ref<Binder> binder, int tag);
    ~TextFieldRenderer() override;

    std::string className() const override { return "TextFieldRenderer"; }

    // --- AbstractRendererProtocol ---------------------------------------------------------------
    plat::Ref<Field> getField() const override { return field_; }
    void setField(plat::Ref<Field> newField) override { field_ = std::move(newField); }
    // A new container around `txtElement` (through `initializeRenderView`) that keeps room below
    // the field (`keepRoomBelowField`), at least as high as the text field.
    plat::Ref<plat::ui::View> getView() override;
    bool isValid() override;
    void cleanOnError() override;

    // A new 200×40 container holding `txtElement` (top +15, left +20, right -20); each call moves
    // the text field into the new container.
    virtual plat::Ref<plat::ui::View> initializeRenderView();
    // Whether `textField` is this renderer's very text field (identity, not contents).
    bool getIfBelongsToRender(const plat::ui::TextField& textField) const;
    // The server named the field in error: the general invalid-field text, shown.
    void setError() override;
    // `txtElement`; the renderer becomes its delegate; the focus makes it first responder.
    plat::Ref<plat::ui::TextField> focusField() const override;
    void connectEditing() override;
    bool takeFocus() override;
    // The field's own error text (card number, security code, expiry date, e-mail, or general).
    virtual std::string getErrorMessage() const;

    // --- editing ------------------------------------------------------------------------------
    virtual void executeAutoValidation();
    // The length of the first rule of exactly the class VemoMinLengthRule; 0 without one.
    virtual std::int64_t getMinLength() const;
    virtual void resetIdleTimer();
    virtual void invalidateIdleTimer();

    bool textFieldShouldBeginEditing(plat::ui::TextField& textField) override;
    bool shouldChangeCharacters(plat::ui::TextField& textField, plat::ui::Utf16Range range,
                                const std::string& replacement) override;
    bool textFieldShouldReturn(plat::ui::TextField& textField) override;
    void textFieldDidEndEditing(plat::ui::TextField& textField) override;

    // Set once at construction: a rule of exactly the class VemoMinLengthRule is present.
    bool isAutoValidationEnabled() const { return isAutoValidationEnabled_; }
    // The pending auto-validation timer, or null.
    plat::Ref<plat::Timer> idleTimer() const { return idleTimer_.lock(); }

protected:
    // What the subclasses build on; set at construction (the field also by `setField`).
    const plat::Ref<Field>& field() const { return field_; }
    const plat::Ref<plat::ui::ErrorTextField>& txtElement() const { return txtElement_; }
    const plat::Ref<Binder>& binder() const { return binder_; }
    const plat::Ref<Validator>& validator() const { return validator_; }

    // `container`'s bottom margin lies kDistanceBetweenRenderer below the text field's, or lower
    // when the error shown under the field needs more room: the error wraps within the field's
    // width and its row grows to hold it whole instead of running over the row below.
    void keepRoomBelowField(plat::ui::View& container);
    // The range over the whole current text of `txtElement`, for clearing and replacing it.
    plat::ui::Utf16Range wholeTextRange() const;
    // Posts `name` on the default centre with this renderer as object.
    void post(const char* name, std::optional<plat::Dict> userInfo = std::nullopt);
    // The "normal" and "in error" looks of the error text field, laid out at the next display pass
    // (also while the field edits: a refused paste's error shows at once).
    void showNormalLook();
    void showErrorLook(const std::string& errorText);

private:
    friend class TextFieldRendererTestAccess;  // tests/support: reads the text field, binder and rules

    plat::Ref<Field> field_;
    plat::Ref<plat::ui::ErrorTextField> txtElement_;
    plat::Ref<Binder> binder_;
    plat::Ref<Validator> validator_;
    bool isAutoValidationEnabled_ = false;
    plat::Weak<plat::Timer> idleTimer_;
};

}  // namespace vemo
