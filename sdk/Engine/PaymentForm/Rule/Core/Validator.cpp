/*
 * Keeps a field's rules in the order they were added and folds their results into one yes or no.
 */
#include "sdk/Engine/PaymentForm/Rule/Core/Validator.h"

#include "sdk/Engine/PaymentForm/Rule/VemoNonEmptyRule.h"

namespace vemo {

void Validator::addRule(plat::Ref<BaseRule> rule) {
    // A null rule is dropped because check dereferences the entries without a test.
    if (rule) rulesList_.push_back(std::move(rule));
}

bool Validator::check(std::string_view value) const {
    if (value.empty()) {
        bool hasNonEmpty = false;
        for (const auto& rule : rulesList_) {
            // Compares the exact class, so a rule derived from VemoNonEmptyRule does not count.
            if (plat::isExactly<VemoNonEmptyRule>(*rule)) {
                hasNonEmpty = true;
                break;
            }
        }
        if (!hasNonEmpty) return true;
    }
    bool result = true;
    for (const auto& rule : rulesList_) {
        if (!rule->validate(value)) result = false;
    }
    return result;
}

}  // namespace vemo
