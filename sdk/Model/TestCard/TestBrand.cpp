/*
 * Keeps one brand with its test cards and finds a card's brand names by number, skipping null
 * cards.
 */
#include "sdk/Model/TestCard/TestBrand.h"

namespace vemo {

TestBrand::TestBrand(BrandEntry entry, std::vector<plat::Ref<TestCard>> cards)
    : brand(std::move(entry)), cardList(std::move(cards)) {}

std::optional<std::vector<std::string>> TestBrand::getAssociatedBrandsByPAN(std::string_view pan) const {
    for (const auto& card : cardList)
        if (card && card->pan == pan) return card->brands;
    return std::nullopt;
}

}  // namespace vemo
