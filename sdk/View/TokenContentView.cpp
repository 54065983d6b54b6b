/*
 * Shows a saved card as a masked number beside its brand's logo. The nib has to be loaded before
 * the tile is configured, since a missing outlet is skipped without a report.
 */
#include "sdk/View/TokenContentView.h"

#include "platform/foundation/Utf.h"
#include "sdk/Model/Brand.h"
#include "sdk/Util/MainThreadCheck.h"
#include "sdk/View/SelectorTileStyle.h"

namespace vemo {

std::string TokenContentView::maskedNumber(const std::string& number) {
    // "4000120000000016" becomes four bullets followed by "0016".
    return "\u2022\u2022\u2022\u2022" + plat::lastGraphemes(number, 4);
}

void TokenContentView::configure(const std::string& number, const std::string& brandName) {
    VEMO_MAIN_THREAD();
    if (auto label = lbCardNumber_.lock()) label->setText(maskedNumber(number));
    if (auto logo = imgBrand_.lock()) logo->setImage(Brand::getImageForCard(brandName));
}

void TokenContentView::layoutSubviews() {
    NibContentView::layoutSubviews();
    if (auto box = containerView_.lock()) styleSelectorTileBox(*box);
}

}  // namespace vemo
