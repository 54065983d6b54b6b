#pragma once
// Test support only (never part of the shipped library): reads a list renderer's drop-down list and
// its choice state, which the renderer keeps private (see DropDownRenderer.h), with what
// TextFieldRendererTestAccess reads. Tests choose and dismiss only as a person would, or through the
// renderer's operations. Main thread only, as the renderer.

#include "sdk/Engine/PaymentForm/Renderer/Core/DropDownRenderer.h"
#include "tests/support/TextFieldRendererTestAccess.h"

namespace vemo {

class DropDownRendererTestAccess : public TextFieldRendererTestAccess {
public:
    explicit DropDownRendererTestAccess(const DropDownRenderer& renderer)
        : TextFieldRendererTestAccess(renderer), list_(renderer) {}

    const plat::Ref<DropDownZQ>& dropDown() const { return list_.dropDown_; }
    const std::optional<std::string>& selectedDropDownItem() const { return list_.selectedDropDownItem_; }
    bool isCancelAction() const { return list_.isCancelAction_; }

private:
    const DropDownRenderer& list_;
};

inline DropDownRendererTestAccess parts(const DropDownRenderer& renderer) {
    return DropDownRendererTestAccess(renderer);
}

}  // namespace vemo
