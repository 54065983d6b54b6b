#pragma once
// Checks the form of an e-mail address: the whole value must match kEmailRegEx (ICU syntax,
// case-sensitive). The empty value passes.

#include "sdk/Engine/PaymentForm/Rule/Core/BaseRule.h"

namespace vemo {

class VemoMailRule : public BaseRule {
public:
    static constexpr const char* kEmailRegEx = "[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,64}";

    explicit VemoMailRule(std::string message) : message_(std::move(message)) {}

    std::string className() const override { return "VemoMailRule"; }
    bool validate(std::string_view value) const override;
    std::string getErrorMessage() const override { return message_; }
    plat::Ref<BaseRule> copy() const override;

private:
    std::string message_;
};

}  // namespace vemo
