#pragma once
// Checks the form of an e-mail address: the whole value must match kEmailRegEx (ICU syntax,
// case-sensitive). The empty value passes.

#include "sdk/Engine/PaymentForm/Rule/Core/MessageRule.h"

namespace vemo {

class VemoMailRule : public MessageRule {
public:
    static constexpr const char* kEmailRegEx = "[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,64}";

    explicit VemoMailRule(std::string message) : MessageRule(std::move(message)) {}

    std::string className() const override { return "VemoMailRule"; }
    bool validate(std::string_view value) const override;
    plat::Ref<BaseRule> copy() const override;
};

}  // namespace vemo
