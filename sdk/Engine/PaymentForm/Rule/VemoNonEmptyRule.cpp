/*
 * Looks for the first character that is not a space; empty text and spaces alone have none and
 * fail.
 */
#include "sdk/Engine/PaymentForm/Rule/VemoNonEmptyRule.h"

namespace vemo {

bool VemoNonEmptyRule::validate(std::string_view value) const {
    return value.find_first_not_of(' ') != std::string_view::npos;
}

plat::Ref<BaseRule> VemoNonEmptyRule::copy() const { return std::make_shared<VemoNonEmptyRule>(getErrorMessage()); }

}  // namespace vemo
