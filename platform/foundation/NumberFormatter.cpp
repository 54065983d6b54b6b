/*
 * Turns numbers into localized UTF-8 text through ICU. The setters only store settings, and each
 * formatting call builds a fresh ICU formatter from the locale, grouping flag and fraction limits,
 * so a change takes effect at the next call. The separator lookups share the same locale
 * conversion but need no instance.
 */
#include "platform/foundation/NumberFormatter.h"

#include "platform/foundation/Locale.h"

#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>
#include <unicode/numberformatter.h>

#include <algorithm>

namespace plat {

namespace {
icu::Locale icuLocale(const std::string& identifier) {
    // A hyphen without an underscore marks a language tag such as "de-CH". Identifiers like
    // "fr_FR" or "en", and tags that ICU rejects, go to the plain constructor below.
    if (identifier.find('-') != std::string::npos && identifier.find('_') == std::string::npos) {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale locale = icu::Locale::forLanguageTag(identifier, status);
        if (U_SUCCESS(status)) return locale;
    }
    return icu::Locale(identifier.c_str());
}
std::string symbol(const std::string& identifier, icu::DecimalFormatSymbols::ENumberFormatSymbol which) {
    UErrorCode status = U_ZERO_ERROR;
    icu::DecimalFormatSymbols symbols(icuLocale(identifier), status);
    if (U_FAILURE(status)) return "";
    std::string out;
    symbols.getSymbol(which).toUTF8String(out);
    return out;
}
icu::number::LocalizedNumberFormatter icuFormatter(const std::string& locale, bool grouping, int minFraction,
                                                   int maxFraction) {
    namespace number = icu::number;
    // minMaxFraction needs 0 <= minimum <= maximum, which the setters keep. Half-even sends ties
    // to the even neighbour: without fraction digits 2.5 gives 2 and 3.5 gives 4.
    return number::NumberFormatter::withLocale(icuLocale(locale))
        .grouping(grouping ? UNUM_GROUPING_AUTO : UNUM_GROUPING_OFF)
        .precision(number::Precision::minMaxFraction(minFraction, maxFraction))
        .roundingMode(UNUM_ROUND_HALFEVEN);
}
}  // namespace

std::string NumberFormatter::decimalSeparator(const std::string& identifier) {
    return symbol(identifier, icu::DecimalFormatSymbols::kDecimalSeparatorSymbol);
}

std::string NumberFormatter::groupingSeparator(const std::string& identifier) {
    return symbol(identifier, icu::DecimalFormatSymbols::kGroupingSeparatorSymbol);
}

NumberFormatter::NumberFormatter() : locale_(Locale::currentIdentifier()) {}
NumberFormatter::~NumberFormatter() = default;

void NumberFormatter::setStyleDecimal() {
    // Overwrites earlier grouping and fraction limits, so finer settings belong after this call.
    // In en_US, 1234.5678 then becomes "1,234.568".
    grouping_ = true;
    minFraction_ = 0;
    maxFraction_ = 3;
}

void NumberFormatter::setUsesGrouping(bool uses) { grouping_ = uses; }

void NumberFormatter::setMinimumFractionDigits(int digits) {
    minFraction_ = std::clamp(digits, 0, 100);
    // Raising the maximum keeps the limits ordered: after setStyleDecimal(), a minimum of 5 gives
    // 5 and 5.
    maxFraction_ = std::max(maxFraction_, minFraction_);
}

void NumberFormatter::setMaximumFractionDigits(int digits) {
    maxFraction_ = std::clamp(digits, 0, 100);
    minFraction_ = std::min(minFraction_, maxFraction_);
}

void NumberFormatter::setCurrencySymbol(std::string symbol) { currencySymbol_ = std::move(symbol); }

void NumberFormatter::setLocale(std::string identifier) { locale_ = std::move(identifier); }

std::string NumberFormatter::string(double value) const {
    UErrorCode status = U_ZERO_ERROR;
    auto formatted = icuFormatter(locale_, grouping_, minFraction_, maxFraction_).formatDouble(value, status);
    icu::UnicodeString text = formatted.toString(status);
    // ICU calls do nothing once status holds a failure, so this one check covers both formatting
    // and conversion.
    if (U_FAILURE(status)) return "";
    std::string out;
    text.toUTF8String(out);
    return out;
}

std::string NumberFormatter::stringFromDecimal(std::string_view decimal) const {
    if (decimal.empty()) return "";
    UErrorCode status = U_ZERO_ERROR;
    auto formatted = icuFormatter(locale_, grouping_, minFraction_, maxFraction_)
                         .formatDecimal(icu::StringPiece(decimal.data(), static_cast<int32_t>(decimal.size())), status);
    icu::UnicodeString text = formatted.toString(status);
    if (U_FAILURE(status)) return "";
    std::string out;
    text.toUTF8String(out);
    return out;
}

}  // namespace plat
