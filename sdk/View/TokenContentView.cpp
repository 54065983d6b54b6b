#include "sdk/View/TokenContentView.h"

#include "platform/foundation/Utf.h"
#include "sdk/Model/Brand.h"
#include "sdk/View/SelectorTileStyle.h"

namespace vemo {

bool TokenContentView::setOutlet(std::string_view name, const plat::Ref<plat::Object>& object) {
    if (name == "imgBrand") return imgBrand = plat::kindOf<plat::ui::ImageView>(object), true;
    if (name == "lbCardNumber") return lbCardNumber = plat::kindOf<plat::ui::Label>(object), true;
    if (name == "containerView") return containerView = plat::kindOf<plat::ui::View>(object), true;
    if (name == "view") return view = plat::kindOf<plat::ui::View>(object), true;
    return false;
}

std::string TokenContentView::maskedNumber(const std::string& number) {
    return "\u2022\u2022\u2022\u2022" + plat::lastGraphemes(number, 4);
}

void TokenContentView::configure(const std::string& number, const std::string& brandName) {
    if (auto label = lbCardNumber.lock()) label->setText(maskedNumber(number));
    if (auto logo = imgBrand.lock()) logo->setImage(Brand::getImageForCard(brandName));
}

void TokenContentView::layoutSubviews() {
    NibContentView::layoutSubviews();
    if (auto box = containerView.lock()) styleSelectorTileBox(*box);
}

}  // namespace vemo
