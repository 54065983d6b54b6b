/*
 * Copies one test brand's name, logo, identifier and tag into the tile's outlets; each is weak and
 * locked on its own, so a missing one is skipped and the others are still filled.
 */
#include "sdk/View/BrandView.h"

#include "sdk/Model/Brand.h"
#include "sdk/Util/AccessibilityIdentifiersConstant.h"

namespace vemo {

void BrandView::configure(const TestBrand& testBrand) {
    const auto& brand = testBrand.brand;
    if (auto label = lbBrandName_.lock()) label->setText(brand.brandName);
    auto logo = imgBrand_.lock();
    if (logo) logo->setImage(Brand::getImageForCard(brand.brandName));
    if (auto button = btnBrand_.lock())
        button->setAccessibilityIdentifier(AccessibilityIdentifiersConstant::brandButtonId(brand.brandName));
    if (logo) {
        logo->setTag(int(brand.id));
        logo->setContentMode(plat::ui::ContentMode::scaleAspectFit);
    }
}

}  // namespace vemo
