/*
 * Works out which logos are shown, how they split into rows and which of them are lit, from names
 * and brand values alone. The names from `logoNames` go to `rows`, cut by the number from
 * `logosPerRow`. For the lighting, `referenceBrands` is computed once from the detected brands and
 * then passed to `isLit` for each logo.
 */
#include "sdk/Engine/PaymentForm/Renderer/PANLogoRows.h"

#include "sdk/Model/Brand.h"

#include <algorithm>
#include <cmath>

namespace vemo {

namespace {

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

std::vector<std::string> PANLogoRows::logoNames(const std::vector<std::string>& shownList) {
    std::vector<std::string> out;
    out.reserve(shownList.size());
    for (const auto& name : shownList) {
        const auto reference = Brand::getReferenceBrand(name);
        // Looks in the whole shown list, not in the names kept so far, so it does not matter
        // whether the reference brand stands before or after this one.
        if (reference && contains(shownList, reference->brandName)) continue;
        out.push_back(name);
    }
    return out;
}

int PANLogoRows::logosPerRow(double screenWidth, double logoSize) {
    const double perRow = std::trunc((screenWidth - 60) / (logoSize + 20));
    // The negated comparison also catches NaN, which would fail a plain `perRow < 1`. For a width
    // of 375 and a logo size of 25 the result is 315 / 45 = 7. The upper bound keeps the
    // conversion to int in range.
    if (!(perRow >= 1)) return 1;
    return perRow > 1000 ? 1000 : static_cast<int>(perRow);
}

std::vector<std::vector<std::string>> PANLogoRows::rows(const std::vector<std::string>& logoNames, int logosPerRow) {
    // A size of 0 would never advance the index and the loop would not end. Eight names cut by 7
    // give rows of 7 and 1.
    const size_t size = static_cast<size_t>(std::max(1, logosPerRow));
    std::vector<std::vector<std::string>> out;
    for (size_t index = 0; index < logoNames.size(); index += size) {
        const size_t end = std::min(logoNames.size(), index + size);
        out.emplace_back(logoNames.begin() + static_cast<std::ptrdiff_t>(index),
                         logoNames.begin() + static_cast<std::ptrdiff_t>(end));
    }
    return out;
}

std::vector<BrandEntry> PANLogoRows::referenceBrands(const std::vector<BrandEntry>& detected,
                                                     const std::vector<std::string>& cardListName) {
    std::vector<BrandEntry> out;
    for (const auto& brand : detected) {
        auto reference = Brand::getReferenceBrand(brand.brandName);
        // Two detected brands with the same reference brand add it twice, which is harmless to
        // `isLit`, as it only asks whether an id is present.
        if (reference && contains(cardListName, reference->brandName)) out.push_back(std::move(*reference));
    }
    return out;
}

bool PANLogoRows::isLit(std::int64_t logoTag, const BrandEntry& activeCard, const std::vector<BrandEntry>& detected,
                        const std::vector<BrandEntry>& referenceBrands) {
    if (logoTag == activeCard.id) return true;
    if (activeCard == Brand::kDefaultBrand) return true;
    const auto bears = [logoTag](const BrandEntry& brand) { return brand.id == logoTag; };
    return std::any_of(detected.begin(), detected.end(), bears) ||
           std::any_of(referenceBrands.begin(), referenceBrands.end(), bears);
}

}  // namespace vemo
