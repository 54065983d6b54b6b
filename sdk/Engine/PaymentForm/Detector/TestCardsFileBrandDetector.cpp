/*
 * Looks a number up among the shared manager's test brands, then narrows the names found to the
 * brands the DNA list allows. Both `detect` variants end in the same filter; the second skips the
 * lookup and returns a plain vector.
 */
#include "sdk/Engine/PaymentForm/Detector/TestCardsFileBrandDetector.h"

#include "sdk/Manager/TestCards/TestCardsFileManager.h"
#include "sdk/Model/Brand.h"

#include <algorithm>

namespace vemo {

BrandList TestCardsFileBrandDetector::detect(std::string_view cardNumber,
                                             const std::vector<std::string>& dnaBrandList) const {
    const auto manager = TestCardsFileManager::instance();
    if (!manager->testBrandList) return {};
    for (const auto& testBrand : *manager->testBrandList) {
        // The first test brand that answers with a list ends the search, even when that list is
        // empty and the filter therefore gives nothing.
        if (auto names = testBrand->getAssociatedBrandsByPAN(cardNumber))
            return filterDetectedBrandValueByDNABrands(*names, dnaBrandList);
    }
    return {};
}

std::vector<BrandEntry> TestCardsFileBrandDetector::detect(std::string_view,
                                                           const std::vector<std::string>& dnaBrandList,
                                                           const std::vector<std::string>& brandNames) const {
    return filterDetectedBrandValueByDNABrands(brandNames, dnaBrandList).toVector();
}

BrandList TestCardsFileBrandDetector::filterDetectedBrandValueByDNABrands(
    const std::vector<std::string>& detectedBrandList, const std::vector<std::string>& dnaBrandList) const {
    // A card that lists no brand is no usable test card: callers read an empty result that way.
    if (detectedBrandList.empty()) return {};
    if (detectedBrandList.size() == 1) return {&Brand::getBrand(detectedBrandList.front())};
    BrandList kept;
    const BrandEntry* first = nullptr;
    for (const auto& name : detectedBrandList) {
        const BrandEntry& entry = Brand::getBrand(name);
        // Remembered before the DNA test, so there is a fallback if no name passes: names A, B
        // with a DNA list of C give A.
        if (!first) first = &entry;
        // The comparison uses the catalogue entry's brand name, not the name passed in, so an
        // unlisted name is judged as the entry it was turned into.
        if (dnaBrandList.empty() ||
            std::find(dnaBrandList.begin(), dnaBrandList.end(), entry.brandName) != dnaBrandList.end())
            kept.push_back(entry);
    }
    if (kept.empty()) return {first};
    return kept;
}

}  // namespace vemo
