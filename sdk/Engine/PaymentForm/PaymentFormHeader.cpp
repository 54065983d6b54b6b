/*
 * Turns the amount's digits into display text; a missing part or a failed parse gives nullopt, so
 * callers need a text of their own.
 */
#include "sdk/Engine/PaymentForm/PaymentFormHeader.h"

#include "platform/foundation/NumberParse.h"
#include "sdk/Util/CurrencyUtil.h"

namespace vemo {

std::optional<std::string> PaymentFormHeader::formattedAmount() const {
    if (!amount || !currency || amount->starts_with('+')) return std::nullopt;  // digits only
    const auto value = plat::parseUInt64(*amount);
    if (!value) return std::nullopt;
    return CurrencyUtil::formatAmountByCurrency(*value, *currency);
}

}  // namespace vemo
