#pragma once
// The ordered rules that check one field's value. A text-field renderer owns one and fills it with
// its field's rules. An empty value is accepted without running any rule unless a rule of exactly
// the class VemoNonEmptyRule is present; otherwise every rule runs (a failure does not stop the
// walk) and the value passes when all of them accept it.
// Thread-safety: main queue only.

#include "platform/foundation/Object.h"
#include "sdk/Engine/PaymentForm/Rule/Core/BaseRule.h"

#include <string_view>
#include <vector>

namespace vemo {

class Validator : public plat::Object {
public:
    Validator() = default;

    std::string className() const override { return "Validator"; }

    // Appends the rule, with no test of what the list already holds (the same object may run twice).
    void addRule(plat::Ref<BaseRule> rule);
    bool check(std::string_view value) const;

    const std::vector<plat::Ref<BaseRule>>& rulesList() const { return rulesList_; }
    void setRulesList(std::vector<plat::Ref<BaseRule>> rules) { rulesList_ = std::move(rules); }

private:
    std::vector<plat::Ref<BaseRule>> rulesList_;
};

}  // namespace vemo
