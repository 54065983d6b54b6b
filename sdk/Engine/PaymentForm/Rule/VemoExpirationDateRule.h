#pragma once
// Checks an expiry date written "MM/YYYY" (two-digit month 01–12, "/", four-digit year) against the
// current month: the current month and later pass, earlier ones fail. The current year and month
// are those of the Gregorian calendar in the current time zone at the injected clock's time
// (plat::now()), whatever calendar the device uses. The value must be exactly that shape.
// Its error text is the localized invalid-date text.

#include "sdk/Engine/PaymentForm/Rule/Core/BaseRule.h"

namespace vemo {

class VemoExpirationDateRule : public BaseRule {
public:
    VemoExpirationDateRule() = default;

    std::string className() const override { return "VemoExpirationDateRule"; }
    bool validate(std::string_view value) const override;
    std::string getErrorMessage() const override;
    plat::Ref<BaseRule> copy() const override;

    // Exactly one match of "[0-9]{2}[/][0-9]{4}" in the value.
    bool matchesExpirationDateRegex(std::string_view value) const;
    // The check against a given Gregorian year and month (1–12); `validate` passes today's.
    static bool isValidAt(std::string_view value, int currentYear, int currentMonth);
};

}  // namespace vemo
