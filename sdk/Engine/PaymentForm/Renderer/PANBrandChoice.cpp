/*
 * Picks one brand out of a detected list and decides whether that list may be offered as a choice.
 * Both answers rest on the order of the priority names: one scans them in order, the other sorts
 * by their positions.
 */
#include "sdk/Engine/PaymentForm/Renderer/PANBrandChoice.h"

#include "sdk/Model/Brand.h"

#include <algorithm>

namespace vemo {

namespace {

// A name that is not found gets `priority.size()`, behind the listed ones.
size_t priorityOf(const std::vector<std::string>& priority, const std::string& name) {
    return static_cast<size_t>(std::find(priority.begin(), priority.end(), name) - priority.begin());
}

}  // namespace

BrandEntry PANBrandChoice::getPreferedBrand(const std::vector<BrandEntry>& allowedBrandList,
                                            const std::optional<std::vector<std::string>>& brandPriorityList) {
    if (allowedBrandList.empty()) return Brand::kDefaultBrand;
    if (brandPriorityList) {
        // The priority names are the outer loop, so their order beats the detection order:
        // detected {VISA, MASTERCARD} with the priority {MASTERCARD, VISA} gives MASTERCARD.
        for (const auto& name : *brandPriorityList) {
            for (const auto& brand : allowedBrandList)
                if (brand.brandName == name) return brand;
        }
    }
    return allowedBrandList.front();
}

bool PANBrandChoice::isBrandSelectionAllowed(std::vector<BrandEntry>& allowedBrandList,
                                             const std::optional<std::vector<std::string>>& brandPriorityList,
                                             bool keepOrder) {
    if (!brandPriorityList) return false;
    if (allowedBrandList.size() < 2) return false;
    const auto& priority = *brandPriorityList;
    for (const auto& brand : allowedBrandList)
        if (std::find(priority.begin(), priority.end(), brand.brandName) == priority.end()) return false;
    if (!keepOrder) {
        // Stable, so entries of equal priority keep their detected order.
        std::stable_sort(allowedBrandList.begin(), allowedBrandList.end(),
                         [&priority](const BrandEntry& a, const BrandEntry& b) {
                             return priorityOf(priority, a.brandName) < priorityOf(priority, b.brandName);
                         });
    }
    return true;
}

}  // namespace vemo
