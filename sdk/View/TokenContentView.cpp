#include "sdk/View/TokenContentView.h"

#include "platform/foundation/Utf.h"
#include "sdk/Model/Brand.h"
#include "sdk/View/SelectorTileStyle.h"

namespace vemo {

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
