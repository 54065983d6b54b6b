#pragma once
// Accepts a value of at most `defaultLength` characters (see VemoLengthRule for the counting).

#include "sdk/Engine/PaymentForm/Rule/VemoLengthRule.h"

namespace vemo {

class VemoMaxLengthRule : public VemoLengthRule {
public:
    VemoMaxLengthRule(std::int64_t length, std::string_view messageTemplate)
        : VemoLengthRule(length, messageTemplate) {}

    std::string className() const override { return "VemoMaxLengthRule"; }
    bool validate(std::string_view value) const override;
    plat::Ref<BaseRule> copy() const override;
};

}  // namespace vemo
