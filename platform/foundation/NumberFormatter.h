#pragma once
// Decimal number formatting with a locale's separators and grouping (ICU number formatting
// underneath), rounding half-even. The locale defaults to `Locale::currentIdentifier()` read when
// the formatter is made. A new formatter has no style: no grouping, no fraction digits;
// `setStyleDecimal()` turns grouping on and allows 0–3 fraction digits. Raising the minimum fraction
// digits above the maximum raises the maximum, lowering the maximum below the minimum lowers the
// minimum. The currency symbol is kept for completeness; the decimal style does not show it.
// Make one per use; an instance is not safe to share between threads.

#include <memory>
#include <string>
#include <string_view>

#include "platform/foundation/Export.h"

namespace plat {

class PLAT_EXPORT NumberFormatter {
public:
    NumberFormatter();
    ~NumberFormatter();
    NumberFormatter(const NumberFormatter&) = delete;
    NumberFormatter& operator=(const NumberFormatter&) = delete;

    void setStyleDecimal();
    void setUsesGrouping(bool uses);
    void setMinimumFractionDigits(int digits);
    void setMaximumFractionDigits(int digits);
    void setCurrencySymbol(std::string symbol);
    // An ICU/POSIX locale identifier ("fr_FR", "de-CH", "en_US_POSIX").
    void setLocale(std::string identifier);

    // The formatted number; "" when ICU fails (a bad locale falls back to the root locale).
    std::string string(double value) const;
    // The same for a number written in plain decimal ("-1234567890123456789.01"), formatted exactly
    // with no trip through a double; "" when the text is not a decimal number or ICU fails.
    std::string stringFromDecimal(std::string_view decimal) const;

    // The locale's own decimal and grouping separators, as ICU knows them (UTF-8).
    static std::string decimalSeparator(const std::string& identifier);
    static std::string groupingSeparator(const std::string& identifier);

private:
    std::string locale_;
    bool grouping_ = false;
    int minFraction_ = 0;
    int maxFraction_ = 0;
    std::string currencySymbol_;
};

}  // namespace plat
