// Card-number field: the end of editing and the return (Done, Enter, Tab), which check the number
// once before it is left.
#include "sdk/Engine/PaymentForm/Renderer/PANRenderer.h"

#include "sdk/Util/MainThreadCheck.h"
#include "sdk/Util/Notifications.h"

namespace vemo {

using namespace plat::ui;

namespace {

// Sets a flag for as long as it lives, and puts back what it held.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = was_; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
    const bool was_;
};

}  // namespace

void PANRenderer::textFieldDidEndEditing(TextField&) {
    VEMO_MAIN_THREAD();
    if (checkingNumber_) return;
    checkNumber();
}

bool PANRenderer::textFieldShouldReturn(TextField& textField) {
    VEMO_MAIN_THREAD();
    checkNumber();
    // An invalid (or empty) number went back to typing: it keeps the focus, its error showing.
    if (editMode_ != EditMode::FORM) return false;
    // Unless the form moved the focus on already (it does when it builds the card's fields), the
    // number is left, and not checked again on its way out.
    FlagScope checked(checkingNumber_);
    textField.resignFirstResponder();
    return true;
}

void PANRenderer::checkNumber() {
    FlagScope checking(checkingNumber_);
    closeScanOptionView();
    const bool valid = isValid();
    if (valid) {
        // The unsupported-brand error outlives a successful validation (and keeps the timer).
        if (!showsUnsupportedBrandError()) {
            showNormalLook();
            invalidateIdleTimer();
        }
    } else {
        showErrorLook(getErrorMessage());
    }
    if (!valid) {
        displayPANEditMode();
    } else if (editMode_ == EditMode::PAN) {
        displayFormMode();
    } else if (verdict() != PANBrandAcceptance::Verdict::accepted) {
        setUnsupportedBrandError(true);
    }
    txtElement()->setNeedsLayout();
    // The focus moves on through the form, which may leave the focus where it is.
    post(NotificationName::DidNextFocusRequired, renderTagInfo(txtElement()->tag()));
}

}  // namespace vemo
