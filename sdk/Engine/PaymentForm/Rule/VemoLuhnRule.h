#pragma once
// The Luhn (modulus 10) check of a card number. U+0020 spaces are dropped first; any other
// character that is not an ASCII digit fails. The empty value (or spaces only) passes.

#include "sdk/Engine/PaymentForm/Rule/Core/MessageRule.h"

namespace vemo {

class VemoLuhnRule : public MessageRule {
public:
    explicit VemoLuhnRule(std::string msg) : MessageRule(std::move(msg)) {}

    std::string className() const override { return "VemoLuhnRule"; }
    bool validate(std::string_view value) const override { return luhnCheck(value); }
    plat::Ref<BaseRule> copy() const override;

    static bool luhnCheck(std::string_view value);
};

}  // namespace vemo
