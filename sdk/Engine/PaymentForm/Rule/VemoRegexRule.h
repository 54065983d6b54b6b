#pragma once
// Validation rule that accepts a value when the whole value matches a regular expression (ICU
// syntax, anchored at both ends, case-sensitive, "." not matching a line terminator). The public
// key check uses two of them. A pattern that does not compile rejects every value.
// Immutable after construction: one rule may be used from any thread.

#include "sdk/Engine/PaymentForm/Rule/Core/MessageRule.h"

#include <string>
#include <string_view>

namespace vemo {

class VemoRegexRule : public MessageRule {
public:
    static constexpr std::string_view kDefaultMessage = "Invalid Regular Expression";

    explicit VemoRegexRule(std::string regex, std::string message = std::string(kDefaultMessage));

    std::string className() const override { return "VemoRegexRule"; }

    bool validate(std::string_view value) const override;
    // A new rule with the same pattern and message.
    plat::Ref<BaseRule> copy() const override;

    const std::string& regex() const { return REGEX_; }

private:
    std::string REGEX_;
};

}  // namespace vemo
