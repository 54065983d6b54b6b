#pragma once
// Test support only (never part of the shipped library): reads the card-number field's inner
// views, constraints and counters, which the renderer keeps private (see PANRenderer.h), with what
// TextFieldRendererTestAccess reads. Tests change the field only through its own operations and
// through real input.
// Threads: main thread only, as the renderer.

#include "sdk/Engine/PaymentForm/Renderer/PANRenderer.h"
#include "tests/support/TextFieldRendererTestAccess.h"

namespace vemo {

class PANRendererTestAccess : public TextFieldRendererTestAccess {
public:
    explicit PANRendererTestAccess(const PANRenderer& renderer) : TextFieldRendererTestAccess(renderer), r_(renderer) {}

    const plat::Ref<plat::ui::StackView>& cardsLogoView() const { return r_.cardsLogoView_; }
    const plat::Ref<plat::ui::ImageView>& activeCardLogo() const { return r_.activeCardLogo_; }
    const plat::Ref<TestCardsFileBrandDetector>& testBrandDetector() const { return r_.testBrandDetector_; }
    const plat::Ref<plat::ui::View>& renderView() const { return r_.renderView_; }
    const plat::Ref<plat::ui::ConstraintHandle>& renderBottomConstraint() const { return r_.renderBottomConstraint_; }
    const plat::Ref<plat::ui::ConstraintHandle>& cardLogoViewBottomConstraint() const {
        return r_.cardLogoViewBottomConstraint_;
    }
    const plat::Ref<plat::ui::ConstraintHandle>& cardLogoViewTopConstraint() const {
        return r_.cardLogoViewTopConstraint_;
    }
    const plat::Ref<plat::ui::Button>& btnBrandSelection() const { return r_.btnBrandSelection_; }
    const plat::Ref<plat::ui::Button>& btnHelp() const { return r_.help_.button; }
    const plat::Ref<DropDownZQ>& dropDownBrand() const { return r_.dropDownBrand_; }
    const plat::Ref<plat::ui::TapGestureRecognizer>& tapGestureRecognizer() const { return r_.tapGestureRecognizer_; }
    const plat::Ref<plat::ui::Button>& btnHelpExtension() const { return r_.help_.touchArea; }
    const plat::Ref<plat::ui::ConstraintHandle>& activeCardMarginConstraint() const {
        return r_.activeCardMarginConstraint_;
    }
    const plat::Ref<plat::ui::View>& scanOptionView() const { return r_.scanOptionView_; }
    int characterCount() const { return r_.characterCount_; }
    const plat::Ref<plat::ui::View>& relativeView() const { return r_.relativeView_; }
    // The brand names test-card detection honours once (see PANRenderer::forceBrands).
    const std::optional<PANRenderer::NameList>& forcedBrands() const { return r_.forceBrandList_; }

private:
    const PANRenderer& r_;
};

inline PANRendererTestAccess parts(const PANRenderer& renderer) { return PANRendererTestAccess(renderer); }

}  // namespace vemo
