#include "sdk/Model/TestCard/TestBrand.h"

namespace vemo {

TestBrand::TestBrand(BrandEntry brand, std::vector<plat::Ref<TestCard>> cardList)
    : brand(std::move(brand)), cardList(std::move(cardList)) {}

std::optional<std::vector<std::string>> TestBrand::getAssociatedBrandsByPAN(std::string_view pan) const {
    for (const auto& card : cardList)
        if (card && card->pan == pan) return card->brands;
    return std::nullopt;
}

}  // namespace vemo
