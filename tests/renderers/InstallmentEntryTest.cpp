/*
 * Checks how one installment text is split into its parts, and how a map of such texts becomes an
 * ordered list. The parse tests take a text with at least three colons as count, amount, variant
 * flag and label, with a fourth colon opening the brand. parseAll applies this to each key and
 * value, sorts by the key's integer and reports the fault that cut the reading short.
 */
#include "sdk/Engine/PaymentForm/Renderer/InstallmentEntry.h"

#include <gtest/gtest.h>

namespace vemo {
namespace {

using Fault = InstallmentEntry::List::Fault;

// Too few colons fail the parse, but a bad number does not: its field is left without a value. The
// amount also keeps its raw text, so "12.50" has an amountText and no amount. Spaces are not
// trimmed, which is why " 3" gives no count. The largest amount is the 64-bit unsigned maximum;
// one more gives none.
TEST(InstallmentEntryTest, EntryTextTable) {
    struct Case {
        const char* text;
        bool parses;
        std::optional<std::int64_t> count = std::nullopt;
        const char* amountText = "";
        std::optional<std::uint64_t> amount = std::nullopt;
        std::optional<std::int64_t> flag = std::nullopt;
        const char* label = "";
        std::optional<std::string> brand = std::nullopt;
    };
    const Case cases[] = {
        {"3:3334::", true, 3, "3334", 3334, std::nullopt, "", std::nullopt},
        {":::", true, std::nullopt, "", std::nullopt, std::nullopt, "", std::nullopt},
        {"::", false},
        {"3:3334", false},
        {"", false},
        {"12:100:1:Twelve", true, 12, "100", 100, 1, "Twelve", std::nullopt},
        {"+2:+5:0:x", true, 2, "+5", 5, 0, "x", std::nullopt},
        {"-0:-5:7:", true, 0, "-5", std::nullopt, 7, "", std::nullopt},
        {"two:12.50:yes:Two payments", true, std::nullopt, "12.50", std::nullopt, std::nullopt, "Two payments",
         std::nullopt},
        {"3:18446744073709551615:0:", true, 3, "18446744073709551615", 18446744073709551615ull, 0, "", std::nullopt},
        {"3:18446744073709551616:0:", true, 3, "18446744073709551616", std::nullopt, 0, "", std::nullopt},
        {" 3: 5:1 :", true, std::nullopt, " 5", std::nullopt, std::nullopt, "", std::nullopt},
        // The brand part keeps its colons; an empty brand part is still a brand.
        {"3:100:0::VISA:DEBIT:x", true, 3, "100", 100, 0, "", std::string("VISA:DEBIT:x")},
        {"3:100:0::", true, 3, "100", 100, 0, "", std::string("")},
    };
    for (const auto& c : cases) {
        const auto entry = InstallmentEntry::parse(7, c.text);
        ASSERT_EQ(entry.has_value(), c.parses) << c.text;
        // The remaining checks need a parsed entry, so cases expected to fail stop here.
        if (!entry) continue;
        EXPECT_EQ(entry->key, 7);
        EXPECT_EQ(entry->paymentCount, c.count) << c.text;
        EXPECT_EQ(entry->amountText, c.amountText) << c.text;
        EXPECT_EQ(entry->amount, c.amount) << c.text;
        EXPECT_EQ(entry->variantFlag, c.flag) << c.text;
        EXPECT_EQ(entry->label, c.label) << c.text;
        EXPECT_EQ(entry->brand, c.brand) << c.text;
    }
}

// The two faults act differently: a text with too few colons keeps the entries read before it,
// while a key that is no integer empties the whole list.
TEST(InstallmentEntryTest, ListTable) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> values;
        std::vector<std::string> keys;  // bound values, in row order
        Fault fault;
    };
    const Case cases[] = {
        {"9 before 10", {{"10", "10:::"}, {"9", "9:::"}, {"1", "1:::"}}, {"1", "9", "10"}, Fault::none},
        {"leading zero binds plain", {{"03", "3:::"}}, {"3"}, Fault::none},
        {"single payment first", {{"3", "3:::"}, {"-1", ":::"}}, {"-1", "3"}, Fault::none},
        {"plus sign", {{"+4", "4:::"}}, {"4"}, Fault::none},
        {"same integer twice keeps one", {{"03", "3:1::"}, {"3", "3:2::"}}, {"3"}, Fault::none},
        {"no entries", {}, {}, Fault::none},
        {"two colons stop the reading", {{"1", "1:::"}, {"2", "2::"}, {"3", "3:::"}}, {"1"}, Fault::tooFewColons},
        {"non-integer key", {{"1", "1:::"}, {"two", "2:::"}}, {}, Fault::keyNotInteger},
        {"key with a space", {{" 1", "1:::"}}, {}, Fault::keyNotInteger},
        {"key too large", {{"99999999999999999999", "1:::"}}, {}, Fault::keyNotInteger},
    };
    for (const auto& c : cases) {
        const auto list = InstallmentEntry::parseAll(c.values);
        std::vector<std::string> keys;
        // keyText is written from the integer, not copied from the map, so "03" and "+4" come back
        // as "3" and "4".
        for (const auto& entry : list.entries) keys.push_back(entry.keyText());
        EXPECT_EQ(keys, c.keys) << c.name;
        EXPECT_EQ(list.fault, c.fault) << c.name;
    }
    // Shows which duplicate wins: "03" sorts before "3" in the map, so its amount 1 is kept over
    // 2.
    EXPECT_EQ(InstallmentEntry::parseAll({{"03", "3:1::"}, {"3", "3:2::"}}).entries.at(0).amountText, "1");
}

}  // namespace
}  // namespace vemo
