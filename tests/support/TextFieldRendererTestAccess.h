#pragma once
// Test support only (never part of the shipped library): reads a text-field renderer's text field,
// binder and validator, which the renderer keeps private (see TextFieldRenderer.h). Tests change a
// renderer only through its operations and through real or driven input on its text field; the
// binder is the payment data's own, so a test may bind a value there as the payment would hold it.
// Main thread only, as the renderer.

#include "sdk/Engine/PaymentForm/Renderer/TextFieldRenderer.h"

namespace vemo {

class TextFieldRendererTestAccess {
public:
    explicit TextFieldRendererTestAccess(const TextFieldRenderer& renderer) : text_(renderer) {}

    const plat::Ref<plat::ui::ErrorTextField>& txtElement() const { return text_.txtElement_; }
    const plat::Ref<Binder>& binder() const { return text_.binder_; }
    const plat::Ref<Validator>& validator() const { return text_.validator_; }

private:
    const TextFieldRenderer& text_;
};

// `parts(*renderer).txtElement()` reads as the test means it.
inline TextFieldRendererTestAccess parts(const TextFieldRenderer& renderer) {
    return TextFieldRendererTestAccess(renderer);
}

}  // namespace vemo
