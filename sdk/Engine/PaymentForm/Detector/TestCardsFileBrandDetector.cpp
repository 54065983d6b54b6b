#include "sdk/Engine/PaymentForm/Detector/TestCardsFileBrandDetector.h"

#include "sdk/Manager/TestCards/TestCardsFileManager.h"
#include "sdk/Model/Brand.h"

#include <algorithm>

namespace vemo {

namespace {

// The catalogue's entry of `name`; a name the catalogue does not list is reported and gives DEFAULT.
const BrandEntry& catalogueEntry(const std::string& name) {
    if (const auto* entry = Brand::findBrand(name)) return *entry;
    (void)Brand::getBrand(name);
    return Brand::kDefaultBrand;
}

}  // namespace

BrandList TestCardsFileBrandDetector::detect(std::string_view cardNumber,
                                             const std::vector<std::string>& dnaBrandList) const {
    const auto manager = TestCardsFileManager::instance();
    if (!manager->testBrandList) return {};
    for (const auto& testBrand : *manager->testBrandList) {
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
    if (detectedBrandList.size() == 1) return {&catalogueEntry(detectedBrandList.front())};
    BrandList kept;
    const BrandEntry* first = nullptr;
    for (const auto& name : detectedBrandList) {
        const BrandEntry& entry = catalogueEntry(name);
        if (!first) first = &entry;
        if (dnaBrandList.empty() ||
            std::find(dnaBrandList.begin(), dnaBrandList.end(), entry.brandName) != dnaBrandList.end())
            kept.push_back(entry);
    }
    if (kept.empty()) return {first};
    return kept;
}

}  // namespace vemo
