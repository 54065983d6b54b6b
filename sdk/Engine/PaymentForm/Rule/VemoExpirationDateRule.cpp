/*
 * Decides whether a card's expiry text is well formed and not yet past. validate runs a cheap
 * pattern test first, then reads the clock and hands the year and month to isValidAt, which takes
 * them as arguments and so gives the same answer for the same input.
 */
#include "sdk/Engine/PaymentForm/Rule/VemoExpirationDateRule.h"

#include "platform/foundation/Calendar.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Once.h"
#include "platform/foundation/Regex.h"
#include "sdk/Resources/Internationalization/Localizable.h"

namespace vemo {

namespace {

plat::Once<std::optional<plat::Regex>> expiryRegex([] { return plat::Regex::compile("[0-9]{2}[/][0-9]{4}"); });

bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool VemoExpirationDateRule::matchesExpirationDateRegex(std::string_view value) const {
    const auto& regex = expiryRegex.get();
    // Counts matches anywhere in the text, so "105/20301" passes here and is turned down by the
    // size test in isValidAt.
    return regex && regex->countMatches(value) == 1;
}

bool VemoExpirationDateRule::isValidAt(std::string_view value, int currentYear, int currentMonth) {
    // Exactly "MM/YYYY": nothing before or after, a real month.
    if (value.size() != 7 || value[2] != '/') return false;
    for (size_t i : {0u, 1u, 3u, 4u, 5u, 6u}) {
        if (!isAsciiDigit(value[i])) return false;
    }
    const int month = (value[0] - '0') * 10 + (value[1] - '0');
    const int year = (value[3] - '0') * 1000 + (value[4] - '0') * 100 + (value[5] - '0') * 10 + (value[6] - '0');
    if (month < 1 || month > 12) return false;
    // With June 2025 as current, "05/2025" fails and "06/2025" passes; "01/2026" passes on its
    // year alone.
    if (year == currentYear) return month >= currentMonth;
    return year > currentYear;
}

bool VemoExpirationDateRule::validate(std::string_view value) const {
    if (!matchesExpirationDateRegex(value)) return false;
    // Read once, so year and month belong to the same instant even at a month's turn.
    const plat::Date now = plat::now();
    const auto calendar = plat::Calendar::gregorian();
    return isValidAt(value, calendar.year(now), calendar.month(now));
}

std::string VemoExpirationDateRule::getErrorMessage() const { return kLangInvalidDateError(); }

plat::Ref<BaseRule> VemoExpirationDateRule::copy() const { return std::make_shared<VemoExpirationDateRule>(); }

}  // namespace vemo
