#pragma once
// The rows of accepted-brand logos under the card-number field, as pure functions the field's view
// code applies (the field builds one horizontal stack per row and one image view per logo, tagged
// with the brand's id).
//  - logo names: the brands to show, in order; a brand whose reference brand (VISA, MASTERCARD or
//    AMEX, see Brand::getReferenceBrand) is itself shown is left out, since that logo stands for
//    it; repeated names stay;
//  - logos per row: (screen width - 60) / (logo size + 20), truncated; never less than 1 (a screen
//    too narrow for one logo still shows one per row);
//  - rows: the names cut into rows of that size, the last one shorter. Rows are cut before the
//    names without a logo of their own ("DEFAULT" and the unknown ones) are skipped by the view, so
//    such a row shows fewer logos;
//  - lighting: a logo is lit when it is the active brand's, when no brand is recognised (the
//    active brand is DEFAULT), when a detected brand bears it, or when it is the accepted reference
//    brand of a detected one; every other logo is dimmed.
// Thread-safety: pure; any thread.

#include "sdk/Model/BrandEntry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vemo {

struct PANLogoRows {
    PANLogoRows() = delete;

    static constexpr double kLitAlpha = 1.0;
    static constexpr double kDimmedAlpha = 0.3;

    static std::vector<std::string> logoNames(const std::vector<std::string>& shownList);
    static int logosPerRow(double screenWidth, double logoSize);
    static std::vector<std::vector<std::string>> rows(const std::vector<std::string>& logoNames, int logosPerRow);

    // The accepted reference brands of the detected ones, in detection order.
    static std::vector<BrandEntry> referenceBrands(const std::vector<BrandEntry>& detected,
                                                   const std::vector<std::string>& cardListName);
    static bool isLit(std::int64_t logoTag, const BrandEntry& activeCard, const std::vector<BrandEntry>& detected,
                      const std::vector<BrandEntry>& referenceBrands);
};

}  // namespace vemo
