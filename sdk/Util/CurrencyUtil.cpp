/*
 * Turns an integer amount into display text: a linear search of the table gives the number of
 * decimals, the point is placed in the digit string, and the locale's formatter works from that
 * string. A code outside the table takes the same path with the default decimals, after an error
 * event. Currencies without decimals skip the formatter, so their digits come out ungrouped.
 */
#include "sdk/Util/CurrencyUtil.h"

#include "platform/foundation/NumberFormatter.h"
#include "platform/foundation/Strings.h"
#include "sdk/Util/ErrorTracker.h"

#include <array>

namespace vemo {

namespace {

// The array's size is written out, so adding a currency means raising the count too, or the code
// does not compile.
constexpr std::array<CurrencyUtil::Currency, 62> kCurrencies = {{
    {"AED", 2}, {"ARS", 2}, {"AUD", 2}, {"AZN", 2}, {"BGN", 2}, {"BHD", 3}, {"BRL", 2}, {"BTN", 2}, {"CAD", 2},
    {"CHF", 2}, {"CLP", 0}, {"CNY", 2}, {"COP", 2}, {"CZK", 2}, {"DKK", 2}, {"EGP", 2}, {"EKK", 2}, {"EUR", 2},
    {"FRF", 2}, {"GBP", 2}, {"GNF", 0}, {"HKD", 2}, {"HRK", 2}, {"HUF", 2}, {"IDR", 2}, {"ILS", 2}, {"INR", 2},
    {"JOD", 3}, {"JPY", 0}, {"KHR", 2}, {"KRW", 0}, {"KWD", 3}, {"LKR", 2}, {"LTL", 2}, {"LVL", 2}, {"MAD", 2},
    {"MXN", 2}, {"MYR", 2}, {"NOK", 2}, {"NPR", 2}, {"NZD", 2}, {"OMR", 3}, {"PEN", 2}, {"PHP", 2}, {"PLN", 2},
    {"QAR", 2}, {"RON", 2}, {"RUB", 2}, {"SAR", 2}, {"SEK", 2}, {"SGD", 2}, {"SYP", 2}, {"THB", 2}, {"TND", 3},
    {"TRY", 2}, {"TWD", 2}, {"USD", 2}, {"UYI", 0}, {"UYU", 2}, {"XOF", 0}, {"XPF", 0}, {"ZAR", 2},
}};

// "123456" with 2 decimals gives "1234.56"; "5" with 3 gives "0.005".
std::string decimalText(std::uint64_t amount, int digits) {
    std::string text = std::to_string(amount);
    const size_t d = static_cast<size_t>(digits);
    // Pads with zeros to one digit more than the decimals, so a digit always precedes the point:
    // "5" with 3 decimals gains 3 zeros, "0005", then becomes "0.005".
    if (text.size() <= d) text.insert(0, d + 1 - text.size(), '0');
    text.insert(text.size() - d, ".");
    return text;
}

}  // namespace

std::span<const CurrencyUtil::Currency> CurrencyUtil::currencyList() { return kCurrencies; }

int CurrencyUtil::getdefaultFractionDigits(const std::string& currencyCode) {
    for (const auto& currency : kCurrencies) {
        if (currency.currencyCode == currencyCode) return currency.decimalDigits;
    }
    ErrorTracker::send("CurrencyUtil",
                       "The currency " + currencyCode + " doesn't exist. Use fraction digits to " +
                           std::to_string(kDefaultFractionDigits) + " (default value)",
                       2);
    return kDefaultFractionDigits;
}

std::string CurrencyUtil::formatAmountByCurrency(std::uint64_t amount, const std::string& currencyCode,
                                                 bool showCurrency) {
    const int digits = getdefaultFractionDigits(currencyCode);
    std::string number;
    if (digits == 0) {
        number = std::to_string(amount);
    } else {
        plat::NumberFormatter formatter;  // the user's current locale
        formatter.setUsesGrouping(true);
        formatter.setStyleDecimal();
        formatter.setMaximumFractionDigits(digits);
        // With minimum equal to maximum, trailing zeros stay: 1050 in EUR keeps both decimals of
        // "10.50".
        formatter.setMinimumFractionDigits(digits);
        formatter.setCurrencySymbol("");
        number = formatter.stringFromDecimal(decimalText(amount, digits));
    }
    const std::string result = showCurrency ? number + " " + currencyCode : number;
    // An empty code with `showCurrency` leaves a space at the end, which this removes.
    return plat::trim(result, plat::TrimSet::Whitespaces);
}

}  // namespace vemo
