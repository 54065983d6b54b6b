/*
 * Derives the position table and the default position from the names, which the constructor
 * therefore stores first.
 */
#include "sdk/Engine/PaymentForm/Detector/BrandFilter.h"

#include "sdk/Model/Brand.h"

namespace vemo {

BrandFilter::BrandFilter(std::vector<std::string> dnaBrandList) : names_(std::move(dnaBrandList)) {
    std::int64_t largestId = 0;
    for (const auto& entry : Brand::allBrands()) largestId = std::max(largestId, entry.id);
    // Slots run from 0 to the largest id, so a largest id of 5 gives six; -1 marks a brand not in
    // the list.
    byId_.assign(static_cast<std::size_t>(largestId) + 1, -1);
    for (std::size_t i = names_.size(); i-- > 0;) {
        // From the back, so the first equal name wins.
        if (const BrandEntry* entry = Brand::findBrand(names_[i]); entry && entry->id >= 0)
            byId_[static_cast<std::size_t>(entry->id)] = static_cast<std::int32_t>(i);
    }
    const int position = positionOfName(Brand::kDefaultBrand.brandName);
    // Without "DEFAULT", three names give 3, which sorts after positions 0 to 2.
    defaultPosition_ = position < 0 ? static_cast<int>(names_.size()) : position;
}

int BrandFilter::positionOfName(std::string_view name) const {
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return static_cast<int>(i);
    return -1;
}

}  // namespace vemo
