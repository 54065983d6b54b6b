#pragma once
// Amounts held in a currency's smallest unit (cents for euros, yen for yen) turned into the text
// shown to the user. The number of decimals comes from a fixed table of 62 ISO 4217 codes (some of
// them since replaced: EKK, FRF, HRK, LTL, LVL); the separators and grouping come from the user's
// current locale. Every code outside the table, the lower-case spelling of a listed one included,
// is reported to error tracking (level 2, logger "CurrencyUtil") at each use and formatted with 2
// decimals.
// Formatting is exact: the amount's digits are split at the decimal point as integers, so no
// amount, up to the largest 64-bit one, is rounded through a floating-point number.
// Stateless (the table is a constant); any thread.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vemo {

class CurrencyUtil {
public:
    static constexpr int kDefaultFractionDigits = 2;

    struct Currency {
        std::string_view currencyCode;
        int decimalDigits;
    };
    // The known currencies, in alphabetical order of their codes.
    static std::span<const Currency> currencyList();

    // The amount with the currency's decimals (no grouping when it has none, the locale's decimal
    // style otherwise), then, when `showCurrency`, one space and the code exactly as given; spaces
    // and tabs trimmed from both ends ("1,234.56 EUR", "1234567 JPY", "1,234.56"). Never fails.
    static std::string formatAmountByCurrency(std::uint64_t amount, const std::string& currencyCode,
                                              bool showCurrency = true);

private:
    // The decimals of a listed code (case-sensitive, untrimmed); otherwise an error event and 2.
    static int getdefaultFractionDigits(const std::string& currencyCode);
};

}  // namespace vemo
