#pragma once
// Accepts a value that holds something other than U+0020 spaces (a tab or a no-break space counts).
// The Validator treats this class specially: only with it present do rules run on an empty value.

#include "sdk/Engine/PaymentForm/Rule/Core/MessageRule.h"

namespace vemo {

class VemoNonEmptyRule : public MessageRule {
public:
    explicit VemoNonEmptyRule(std::string message) : MessageRule(std::move(message)) {}

    std::string className() const override { return "VemoNonEmptyRule"; }
    bool validate(std::string_view value) const override;
    plat::Ref<BaseRule> copy() const override;
};

}  // namespace vemo
