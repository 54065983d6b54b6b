#include "sdk/Engine/PaymentForm/Rule/VemoRegexRule.h"

#include "platform/foundation/Regex.h"

#include <memory>
#include <utility>

namespace vemo {

VemoRegexRule::VemoRegexRule(std::string regex, std::string message)
    : MessageRule(std::move(message)), REGEX_(std::move(regex)) {}

bool VemoRegexRule::validate(std::string_view value) const {
    // Compiled at every call, like the rule it stands for: rules are few and short-lived.
    auto compiled = plat::Regex::compile(REGEX_);
    if (!compiled) return false;
    return compiled->fullMatch(value);
}

plat::Ref<BaseRule> VemoRegexRule::copy() const { return std::make_shared<VemoRegexRule>(REGEX_, getErrorMessage()); }

}  // namespace vemo
