/*
 * Prepares the number field of a saved card and builds the view that shows it. The work falls into
 * two phases: make sets up the inherited field and then turns it into a saved-card display, and
 * getView later lays that field and the logo out in a container. getView relies on the logo
 * created during make, so a renderer built through the constructor alone is not ready for it.
 */
#include "sdk/Engine/PaymentForm/Renderer/TokenPANRenderer.h"

#include "sdk/Util/MainThreadCheck.h"
#include "sdk/Util/XWCustomMask.h"

namespace vemo {

using namespace plat::ui;
using plat::Ref;

TokenPANRenderer::TokenPANRenderer(Ref<Field> fieldModel, Ref<Binder> fieldBinder, int tag, const BrandEntry& brand,
                                   Ref<Binder> brandBinder)
    : PANRenderer(std::move(fieldModel), {brand.brandName}, std::move(fieldBinder), tag, std::nullopt, std::nullopt,
                  std::move(brandBinder)) {}

Ref<TokenPANRenderer> TokenPANRenderer::make(Ref<Field> field, Ref<Binder> binder, int tag, const BrandEntry& brand,
                                             Ref<Binder> binderForBrand) {
    VEMO_MAIN_THREAD();
    auto renderer =
        std::make_shared<TokenPANRenderer>(std::move(field), std::move(binder), tag, brand, std::move(binderForBrand));
    renderer->setUp(false);
    // Must follow setUp: it regroups the text the field holds by then and removes observers.
    renderer->setUpSavedCard(brand);
    return renderer;
}

void TokenPANRenderer::setUpSavedCard(const BrandEntry& brand) {
    XWCustomMask mask;
    mask.setFormattingPattern(Brand::getFormattingPattern(brand).pattern);
    // The pattern comes from the brand passed in, not from the digits shown.
    txtElement()->setText(mask.formatStringMixed(txtElement()->textOrEmpty()));
    removeObservers();
    activeCardLogo_ = ImageView::make({0, 0, activeCardLogoSize_, activeCardLogoSize_});
    activeCardLogo_->setImage(Brand::getImageForCard(brand.brandName));
    activeCardLogo_->setContentMode(ContentMode::scaleAspectFit);
    txtElement()->setKeyboardType(KeyboardType::numberPad);
    txtElement()->setEnabled(false);
}

Ref<View> TokenPANRenderer::getView() {
    VEMO_MAIN_THREAD();
    renderView_ = initializeRenderView();
    // Keeps the container's bottom margin 30 below the field's; the block makes one constraint,
    // which front() takes.
    renderBottomConstraint_ = Layout::make(*renderView_, [&](Maker& m) {
                                  m.bottomMargin().equalTo(*txtElement(), Attribute::bottomMargin).offset(30);
                              }).front();
    activeCardLogo_->setHidden(false);
    // Added before its constraints, since views constrained to each other need a common ancestor.
    renderView_->addSubview(activeCardLogo_);
    Layout::make(*activeCardLogo_, [&](Maker& m) {
        m.centerY().equalTo(*txtElement(), Attribute::centerY).offset(-5);
        m.right().equalTo(*txtElement(), Attribute::right).offset(-5);
        m.width().equalTo(activeCardLogoSize_);
        m.height().equalTo(activeCardLogoSize_);
    });
    renderView_->setTag(kPANRenderTag);
    return renderView_;
}

}  // namespace vemo
