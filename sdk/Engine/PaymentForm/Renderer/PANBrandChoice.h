#pragma once
// Which of the brands detected for a card number the card-number field stands for, and whether the
// user may choose between them (a co-branded card). Pure functions over the detected list (brands
// filtered and ordered by the payment description, see BrandDetectorProtocol) and the payment
// description's brand priority (absent when it gives none; names compare exactly).
//  - preferred brand: with a priority list, the detected brand bearing the first of its names that
//    some detected brand bears; otherwise, or when no name matches, the first detected
//    brand; `Brand::kDefaultBrand` for an empty list;
//  - choice allowed: only with a priority list, at least two detected brands, and every detected
//    brand named in the priority list (names it lists that were not detected do not matter). When
//    allowed and `keepOrder` is false, the list is sorted in place by each name's first position in
//    the priority list (a test card keeps the order of the test-card file: `keepOrder` true).
// Thread-safety: pure; any thread.

#include "sdk/Model/BrandEntry.h"

#include <optional>
#include <string>
#include <vector>

namespace vemo {

struct PANBrandChoice {
    PANBrandChoice() = delete;

    static BrandEntry getPreferedBrand(const std::vector<BrandEntry>& allowedBrandList,
                                       const std::optional<std::vector<std::string>>& brandPriorityList);

    static bool isBrandSelectionAllowed(std::vector<BrandEntry>& allowedBrandList,
                                        const std::optional<std::vector<std::string>>& brandPriorityList,
                                        bool keepOrder);
};

}  // namespace vemo
