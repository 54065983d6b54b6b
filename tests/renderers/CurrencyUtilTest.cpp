/*
 * Amounts given as whole numbers of a currency's smallest unit are formatted as text, with the
 * decimals set by the currency and the separators by the locale. One table-driven test checks the
 * text and the error event sent for a code that is not listed. The other checks the currency table
 * itself, whose digit counts decide where the decimal point goes.
 */
#include "sdk/Util/CurrencyUtil.h"
#include "tests/renderers/RendererTestEnv.h"

#include <gtest/gtest.h>

#include <limits>

namespace vemo {
namespace {

// A null `expected` sends the test to the French map, where the text is joined at run time with
// the narrow space.
struct AmountCase {
    const char* locale;
    std::uint64_t amount;
    const char* code;
    bool showCurrency;
    const char* expected;
    bool reported;  // an error event for an unlisted code
};

TEST(CurrencyUtilTest, FormatsByCurrencyAndLocale) {
    const std::string nnbsp = "\xE2\x80\xAF";  // the French grouping separator
    // The amount 123456 has two decimals in EUR and reads 1,234.56, while 1234567 has three in KWD
    // and reads 1,234.567. Currencies without decimals are also written without grouping: "1234567
    // JPY". An unlisted code falls back to two decimals and is shown as given, and the match is
    // exact, so "eur" and " EUR" count as unlisted. The value 9007199254740993 is 2^53 + 1, which
    // a double cannot hold.
    const AmountCase cases[] = {
        {"en_US", 123456, "EUR", true, "1,234.56 EUR", false},
        {"en_US", 123456, "EUR", false, "1,234.56", false},
        {"en_US", 0, "EUR", true, "0.00 EUR", false},
        {"en_US", 5, "EUR", true, "0.05 EUR", false},
        {"en_US", 1234567, "JPY", true, "1234567 JPY", false},
        {"en_US", 150000, "CLP", false, "150000", false},
        {"en_US", 1234567, "KWD", true, "1,234.567 KWD", false},
        {"en_US", 7, "BHD", true, "0.007 BHD", false},
        {"en_US", 123456, "eur", true, "1,234.56 eur", true},
        {"en_US", 123456, "XYZ", true, "1,234.56 XYZ", true},
        {"en_US", 123456, "", true, "1,234.56", true},
        {"en_US", 123456, " EUR", true, "1,234.56  EUR", true},
        // Exact above 2^53: every digit kept.
        {"en_US", 9007199254740993ull, "EUR", false, "90,071,992,547,409.93", false},
        {"en_US", std::numeric_limits<std::uint64_t>::max(), "EUR", false, "184,467,440,737,095,516.15", false},
        {"en_US", std::numeric_limits<std::uint64_t>::max(), "JPY", false, "18446744073709551615", false},
        {"fr_FR", 123456, "EUR", true, nullptr, false},
        {"fr_FR", 1234567, "JPY", true, "1234567 JPY", false},
        {"fr_FR", 1234567, "KWD", false, nullptr, false},
        {"fr_FR", 123456, "XYZ", true, nullptr, true},
    };
    const std::map<std::pair<std::uint64_t, std::string>, std::string> french = {
        {{123456, "EUR"}, "1" + nnbsp + "234,56 EUR"},
        {{1234567, "KWD"}, "1" + nnbsp + "234,567"},
        {{123456, "XYZ"}, "1" + nnbsp + "234,56 XYZ"},
    };
    for (const auto& c : cases) {
        // A new environment for each row starts with no events, so the count below belongs to this
        // row alone.
        rendertest::RendererTestEnv env;
        env.locale().setCurrentIdentifier(c.locale);
        // `at` throws when a row with a null text has no entry in the map, so a forgotten entry
        // cannot pass unnoticed.
        const std::string expected = c.expected ? c.expected : french.at({c.amount, c.code});
        EXPECT_EQ(CurrencyUtil::formatAmountByCurrency(c.amount, c.code, c.showCurrency), expected)
            << c.locale << " " << c.amount << " " << c.code;
        const auto events = env.eventsOf("CurrencyUtil");
        // The count must match before `events[0]` is read; the assertion stops the test otherwise.
        ASSERT_EQ(events.size(), c.reported ? 1u : 0u) << c.code;
        if (c.reported) {
            EXPECT_EQ(events[0].message, "The currency " + std::string(c.code) +
                                             " doesn't exist. Use fraction digits to 2 (default value)");
            EXPECT_EQ(events[0].level, 2);
            EXPECT_TRUE(events[0].extras.empty());
        }
    }
}

TEST(CurrencyUtilTest, TableHoldsTheKnownCurrencies) {
    const auto list = CurrencyUtil::currencyList();
    ASSERT_EQ(list.size(), 62u);
    std::map<int, std::vector<std::string>> byDigits;
    for (const auto& currency : list) {
        // Two decimals are the common case and are left out, so the map holds just the exceptions.
        if (currency.decimalDigits != 2) byDigits[currency.decimalDigits].emplace_back(currency.currencyCode);
    }
    // The codes are collected in table order, so these comparisons fix their order as well as
    // their membership.
    EXPECT_EQ(byDigits[0], (std::vector<std::string>{"CLP", "GNF", "JPY", "KRW", "UYI", "XOF", "XPF"}));
    EXPECT_EQ(byDigits[3], (std::vector<std::string>{"BHD", "JOD", "KWD", "OMR", "TND"}));
    // The comparison is strict, so a code entered twice fails just like one out of order.
    for (size_t i = 1; i < list.size(); ++i) EXPECT_LT(list[i - 1].currencyCode, list[i].currencyCode);
}

}  // namespace
}  // namespace vemo
