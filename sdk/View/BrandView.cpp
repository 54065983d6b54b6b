#include "sdk/View/BrandView.h"

#include "sdk/Model/Brand.h"
#include "sdk/Util/AccessibilityIdentifiersConstant.h"

namespace vemo {

bool BrandView::setOutlet(std::string_view name, const plat::Ref<plat::Object>& object) {
    if (name == "imgBrand") return imgBrand = plat::kindOf<plat::ui::ImageView>(object), true;
    if (name == "lbBrandName") return lbBrandName = plat::kindOf<plat::ui::Label>(object), true;
    if (name == "containerView") return containerView = plat::kindOf<plat::ui::View>(object), true;
    if (name == "btnBrand") return btnBrand = plat::kindOf<plat::ui::Button>(object), true;
    if (name == "view") return view = plat::kindOf<plat::ui::View>(object), true;
    return false;
}

void BrandView::configure(const TestBrand& testBrand) {
    const auto& brand = testBrand.brand;
    if (auto label = lbBrandName.lock()) label->setText(brand.brandName);
    auto logo = imgBrand.lock();
    if (logo) logo->setImage(Brand::getImageForCard(brand.brandName));
    if (auto button = btnBrand.lock())
        button->setAccessibilityIdentifier(AccessibilityIdentifiersConstant::brandButtonId(brand.brandName));
    if (logo) {
        logo->setTag(int(brand.id));
        logo->setContentMode(plat::ui::ContentMode::scaleAspectFit);
    }
}

}  // namespace vemo
