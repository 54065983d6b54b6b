/*
 * Tests an address against one shared compiled pattern.
 */
#include "sdk/Engine/PaymentForm/Rule/VemoMailRule.h"

#include "platform/foundation/Once.h"
#include "platform/foundation/Regex.h"

namespace vemo {

namespace {

// Compiled on first use, then reused by every rule object.
plat::Once<std::optional<plat::Regex>> mailRegex([] { return plat::Regex::compile(VemoMailRule::kEmailRegEx); });

}  // namespace

bool VemoMailRule::validate(std::string_view value) const {
    if (value.empty()) return true;
    const auto& regex = mailRegex.get();
    // If the pattern did not compile, every non-empty value is rejected.
    return regex && regex->fullMatch(value);
}

plat::Ref<BaseRule> VemoMailRule::copy() const { return std::make_shared<VemoMailRule>(getErrorMessage()); }

}  // namespace vemo
