/*
 * An inclusive lower limit: with length 13, 13 characters pass and 12 fail.
 */
#include "sdk/Engine/PaymentForm/Rule/VemoMinLengthRule.h"

namespace vemo {

bool VemoMinLengthRule::validate(std::string_view value) const { return countOf(value) >= defaultLength; }

plat::Ref<BaseRule> VemoMinLengthRule::copy() const {
    auto rule = std::make_shared<VemoMinLengthRule>(defaultLength, "");
    // Replaces the message the new rule was constructed with.
    copyInto(*rule);
    return rule;
}

}  // namespace vemo
