#pragma once
// Test support only (never part of the shipped library): reads the switch renderer's label and
// switch, which it keeps private (see BooleanRenderer.h). Tests flip the switch as a person would.
// Main thread only, as the renderer.

#include "sdk/Engine/PaymentForm/Renderer/BooleanRenderer.h"

namespace vemo {

class BooleanRendererTestAccess {
public:
    explicit BooleanRendererTestAccess(const BooleanRenderer& renderer) : r_(renderer) {}

    const plat::Ref<plat::ui::Label>& labelElement() const { return r_.labelElement_; }
    const plat::Ref<plat::ui::Switch>& switchElement() const { return r_.switchElement_; }

private:
    const BooleanRenderer& r_;
};

inline BooleanRendererTestAccess parts(const BooleanRenderer& renderer) { return BooleanRendererTestAccess(renderer); }

}  // namespace vemo
