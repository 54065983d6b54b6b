/*
 * Holds one test card and decodes it from JSON, giving either a complete card or null.
 */
#include "sdk/Model/TestCard/TestCard.h"

namespace vemo {

TestCard::TestCard(std::string number, std::optional<TestCardStatusInfo> statusInfo, std::string detailKey,
                   std::vector<std::string> brandNames)
    : pan(std::move(number)),
      status(std::move(statusInfo)),
      detail(std::move(detailKey)),
      brands(std::move(brandNames)) {}

plat::Ref<TestCard> TestCard::decode(const plat::Any& value) {
    if (!value.asDict()) return nullptr;
    const auto* pan = value.find("pan");
    const auto* detail = value.find("detail");
    const auto* brands = value.find("brands");
    // These checks guard the dereferences below. Empty strings and an empty brand array pass.
    if (!pan || !pan->asString() || !detail || !detail->asString() || !brands || !brands->asArray()) return nullptr;
    std::vector<std::string> names;
    for (const auto& name : *brands->asArray()) {
        auto text = name.asString();
        // One entry that is not a string rejects the whole card instead of being dropped.
        if (!text) return nullptr;
        names.push_back(std::move(*text));
    }
    // The status starts unset; it is a public member that can be filled in afterwards.
    return std::make_shared<TestCard>(*pan->asString(), std::nullopt, *detail->asString(), std::move(names));
}

}  // namespace vemo
