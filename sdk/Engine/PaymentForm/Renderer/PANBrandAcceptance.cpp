/*
 * Judges a brand name against two lists by exact linear search. `verdict` and `detectionNames`
 * both ask `restricts` first, so an absent category leaves them working from the card names alone.
 */
#include "sdk/Engine/PaymentForm/Renderer/PANBrandAcceptance.h"

#include "sdk/Model/Brand.h"

#include <algorithm>

namespace vemo {

namespace {

bool holds(const PANBrandAcceptance::NameList& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

bool PANBrandAcceptance::restricts(const std::optional<NameList>& category) {
    return category && !category->empty() && !holds(*category, Brand::kDefaultBrand.brandName);
}

PANBrandAcceptance::Verdict PANBrandAcceptance::verdict(const std::string& brandName, const NameList& cardNames,
                                                        const std::optional<NameList>& category) {
    // Comes before the card-name lookup: with the category {VISA}, a MASTERCARD is refused even
    // when the card names hold it.
    if (restricts(category) && brandName != Brand::kDefaultBrand.brandName && !holds(*category, brandName))
        return Verdict::refused;
    return holds(cardNames, brandName) ? Verdict::accepted : Verdict::unlisted;
}

PANBrandAcceptance::NameList PANBrandAcceptance::detectionNames(const NameList& cardNames,
                                                                const std::optional<NameList>& category) {
    if (!restricts(category)) return cardNames;
    NameList names;
    bool listed = false;
    for (const auto& name : cardNames) {
        if (name == Brand::kDefaultBrand.brandName) {
            names.push_back(name);
        } else if (holds(*category, name)) {
            names.push_back(name);
            listed = true;
        }
    }
    // With cards {VISA, DEFAULT} and the category {AMEX} only DEFAULT would be left, so all the
    // cards are returned; the VISA is then detected and `verdict` can refuse it.
    return listed ? names : cardNames;
}

}  // namespace vemo
