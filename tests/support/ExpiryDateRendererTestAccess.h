#pragma once
// Test support only (never part of the shipped library): reads the expiry-date renderer's
// month-and-year keyboard, which it keeps private (see ExpiryDateRenderer.h), with what
// TextFieldRendererTestAccess reads. Tests pick on the keyboard as a person would. Main thread only,
// as the renderer.

#include "sdk/Engine/PaymentForm/Renderer/ExpiryDateRenderer.h"
#include "tests/support/TextFieldRendererTestAccess.h"

namespace vemo {

class ExpiryDateRendererTestAccess : public TextFieldRendererTestAccess {
public:
    explicit ExpiryDateRendererTestAccess(const ExpiryDateRenderer& renderer)
        : TextFieldRendererTestAccess(renderer), expiry_(renderer) {}

    // Replaced by a fresh one when the field is cleared after a failed payment.
    const plat::Ref<ExpiryDateKeyboard>& keyboardView() const { return expiry_.keyboardView_; }

private:
    const ExpiryDateRenderer& expiry_;
};

inline ExpiryDateRendererTestAccess parts(const ExpiryDateRenderer& renderer) {
    return ExpiryDateRendererTestAccess(renderer);
}

}  // namespace vemo
