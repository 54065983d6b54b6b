/*
 * Builds a DNA from decoded JSON or from ready parts, and answers questions about its cards,
 * brands and payment mode. The card list is the source for the name list, the lookup by name and
 * the associated brands, while the optional priority list drives sorting. Card pointers are
 * dereferenced unchecked, so the list must hold no null.
 */
#include "sdk/Model/DNA/DNA.h"

#include "platform/foundation/JsonDecoder.h"
#include "platform/foundation/Strings.h"
#include "sdk/Model/Brand.h"

#include <algorithm>

namespace vemo {

DNA::DNA(std::vector<plat::Ref<Card>> cardList, std::uint64_t amount, std::string currency,
         std::optional<std::string> orderId, std::string mode, std::optional<std::vector<std::string>> brandPriority,
         std::int64_t version, std::string apiVersion, std::optional<std::string> shopName,
         std::vector<plat::Ref<Category>> categoryList, std::optional<std::vector<std::string>> brandsForActiveCategory)
    : cardList_(std::move(cardList)),
      amount_(amount),
      currency_(std::move(currency)),
      orderId_(std::move(orderId)),
      mode_(std::move(mode)),
      brandPriority_(std::move(brandPriority)),
      version_(version),
      apiVersion_(std::move(apiVersion)),
      shopName_(std::move(shopName)),
      categoryList_(std::move(categoryList)),
      brandsForActiveCategory_(std::move(brandsForActiveCategory)) {}

// Fills only the scalar values and the brand priority; cards, categories, apiVersion_ and the
// active-category brands keep their defaults until set elsewhere.
plat::Ref<DNA> DNA::decode(const plat::Any& object) {
    const plat::JsonDecoder decoder(object, plat::JsonDecoderOptions{.wholeFractionsAsIntegers = true});
    auto dna = std::make_shared<DNA>();
    dna->amount_ = decoder.decode<std::uint64_t>("amount");
    dna->currency_ = decoder.decode<std::string>("currency");
    dna->mode_ = decoder.decode<std::string>("mode");
    dna->version_ = decoder.decode<std::int64_t>("version");
    dna->brandPriority_ = decoder.decodeIfPresent<std::vector<std::string>>("brandPriority");
    dna->orderId_ = decoder.decodeIfPresent<std::string>("orderId");
    dna->shopName_ = decoder.decodeIfPresent<std::string>("shopName");
    return dna;
}

// Returns a reference to a cache that a later call may rewrite, so copy the result to keep a
// snapshot.
const std::vector<std::string>& DNA::getCardNameList() const {
    // The cards are shared objects whose names can change without the list changing, so the names
    // are compared each time; they are copied only when one differs.
    bool same = cardNames_.size() == cardList_.size();
    // Testing same first keeps the index inside cardNames_, since it is true only when both sizes
    // match.
    for (std::size_t i = 0; same && i < cardList_.size(); ++i) same = cardNames_[i] == cardList_[i]->brandName;
    if (!same) {
        cardNames_.resize(cardList_.size());
        for (std::size_t i = 0; i < cardList_.size(); ++i) cardNames_[i] = cardList_[i]->brandName;
    }
    return cardNames_;
}

// Both sides are upper-cased, so "visa" finds "VISA"; the first match wins, and null means no
// card.
plat::Ref<Card> DNA::getCardByName(const std::string& name) const {
    const std::string wanted = plat::toUpper(name);
    for (const auto& card : cardList_) {
        if (plat::toUpper(card->brandName) == wanted) return card;
    }
    return nullptr;
}

PaymentMode DNA::getPaymentMode() const {
    // Only "TEST" in any letter case selects test; an empty or unknown mode counts as production.
    return plat::toUpper(mode_) == "TEST" ? PaymentMode::test : PaymentMode::production;
}

std::vector<std::string> DNA::getAssociatedBrandList() const {
    std::vector<std::string> names;
    for (const auto& card : cardList_) {
        if (card->brandName == Brand::kDefaultBrand.brandName) continue;
        // Keeps first-appearance order: cards DEFAULT, VISA, AMEX, VISA give VISA, AMEX.
        if (std::find(names.begin(), names.end(), card->brandName) == names.end()) names.push_back(card->brandName);
    }
    return names;
}

// With priority AMEX, VISA and detected VISA, AMEX, ranked holds (1,0), (0,1); sorting by position
// gives (0,1), (1,0), hence AMEX, VISA.
std::vector<BrandEntry> DNA::sortBrandList(const std::vector<BrandEntry>& detectedBrands) const {
    if (!brandPriority_) return detectedBrands;
    const auto& priority = *brandPriority_;
    auto positionOf = [&](const std::string& name) -> std::optional<size_t> {
        auto it = std::find(priority.begin(), priority.end(), name);
        if (it == priority.end()) return std::nullopt;
        return static_cast<size_t>(it - priority.begin());
    };
    // Positions first, then one copy of each entry in its place.
    std::vector<std::pair<size_t, size_t>> ranked;  // (position in the priority list, index)
    ranked.reserve(detectedBrands.size());
    for (size_t i = 0; i < detectedBrands.size(); ++i) {
        auto position = positionOf(detectedBrands[i].brandName);
        if (!position) return detectedBrands;  // one unlisted brand leaves the whole list as it came
        ranked.emplace_back(*position, i);
    }
    // Stability keeps entries that share a position in their detected order.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<BrandEntry> sorted;
    sorted.reserve(ranked.size());
    for (const auto& [position, index] : ranked) sorted.push_back(detectedBrands[index]);
    return sorted;
}

// Cards are copied deeply, but the categories stay shared with the original, so changing a
// Category object shows in both.
plat::Ref<DNA> DNA::copy() const {
    std::vector<plat::Ref<Card>> cards;
    cards.reserve(cardList_.size());
    for (const auto& card : cardList_) cards.push_back(card->copy());
    return std::make_shared<DNA>(std::move(cards), amount_, currency_, orderId_, mode_, brandPriority_, version_,
                                 apiVersion_, shopName_, categoryList_, brandsForActiveCategory_);
}

}  // namespace vemo
