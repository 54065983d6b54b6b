/*
 * An inclusive upper limit: with length 19, 19 characters pass and 20 fail.
 */
#include "sdk/Engine/PaymentForm/Rule/VemoMaxLengthRule.h"

namespace vemo {

bool VemoMaxLengthRule::validate(std::string_view value) const { return countOf(value) <= defaultLength; }

plat::Ref<BaseRule> VemoMaxLengthRule::copy() const {
    auto rule = std::make_shared<VemoMaxLengthRule>(defaultLength, "");
    // Also carries removeWhitespaces, which the constructor does not take.
    copyInto(*rule);
    return rule;
}

}  // namespace vemo
