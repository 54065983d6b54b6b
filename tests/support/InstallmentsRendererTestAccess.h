#pragma once
// Test support only (never part of the shipped library): reads whether an installments renderer is
// shown, which it keeps private (see InstallmentsRenderer.h), with what DropDownRendererTestAccess
// reads. Main thread only, as the renderer.

#include "sdk/Engine/PaymentForm/Renderer/InstallmentsRenderer.h"
#include "tests/support/DropDownRendererTestAccess.h"

namespace vemo {

class InstallmentsRendererTestAccess : public DropDownRendererTestAccess {
public:
    explicit InstallmentsRendererTestAccess(const InstallmentsRenderer& renderer)
        : DropDownRendererTestAccess(renderer), installments_(renderer) {}

    bool isDisplayed() const { return installments_.isDisplayed_; }

private:
    const InstallmentsRenderer& installments_;
};

inline InstallmentsRendererTestAccess parts(const InstallmentsRenderer& renderer) {
    return InstallmentsRendererTestAccess(renderer);
}

}  // namespace vemo
