/*
 * Walks the number from its last digit, so its length need not be known to tell which digits are
 * doubled.
 */
#include "sdk/Engine/PaymentForm/Rule/VemoLuhnRule.h"

namespace vemo {

bool VemoLuhnRule::luhnCheck(std::string_view value) {
    int total = 0;
    int position = 0;
    for (auto it = value.rbegin(); it != value.rend(); ++it) {
        const char c = *it;
        if (c == ' ') continue;
        if (c < '0' || c > '9') return false;
        const int digit = c - '0';
        // Odd positions are doubled and their digits summed: 7 gives 14, then 5.
        if (position % 2 == 0)
            total += digit;
        else
            total += digit == 9 ? 9 : (digit * 2) % 9;
        total %= 10;
        ++position;
    }
    return total % 10 == 0;
}

plat::Ref<BaseRule> VemoLuhnRule::copy() const { return std::make_shared<VemoLuhnRule>(getErrorMessage()); }

}  // namespace vemo
