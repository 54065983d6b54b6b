#include "sdk/Util/ErrorTracker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vemo::ErrorTracker;

const std::string M = "<MASKED_SENSITIVE_DATA>";

TEST(CardNumberMasking, Table) {
    struct Case {
        std::string given;
        std::string masked;
    };
    const std::vector<Case> cases = {
        {"", ""},
        {"no digits at all", "no digits at all"},
        // Unbroken runs standing as a word: 12 to 19 digits are masked, 11 and 20 are not.
        {"pan 12345678901 end", "pan 12345678901 end"},
        {"pan 123456789012 end", "pan 1234" + M + "9012 end"},
        {"pan 4970100000000003 end", "pan 4970" + M + "0003 end"},
        {"4970100000000003", "4970" + M + "0003"},
        {"pan 1234567890123456789 end", "pan 1234" + M + "6789 end"},
        {"pan 12345678901234567890 end", "pan 12345678901234567890 end"},
        // Glued to a letter or an underscore: not a word of its own.
        {"x4970100000000003", "x4970100000000003"},
        {"_4970100000000003", "_4970100000000003"},
        {"4970100000000003x", "4970100000000003x"},
        // Followed by a point and decimals: the point is a boundary.
        {"4970100000000003.25", "4970" + M + "0003.25"},
        // Punctuation around the run.
        {"{\"pan\":\"4970100000000003\"}", "{\"pan\":\"4970" + M + "0003\"}"},
        // Two numbers in one text.
        {"4970100000000003 and 5017670000006700", "4970" + M + "0003 and 5017" + M + "6700"},
        // Grouped by single spaces or dashes, as the form shows them.
        {"card 4970 1000 0000 0003 used", "card 4970" + M + "0003 used"},
        {"card 4970-1000-0000-0003 used", "card 4970" + M + "0003 used"},
        {"amex 3782 822463 10005", "amex 3782" + M + "0005"},
        {"19 digits 6011 0000 0000 0000 004", "19 digits 6011" + M + "0004"},
        {"12 digits 1234 5678 9012", "12 digits 1234" + M + "9012"},
        // Grouped but too short or too long: unchanged.
        {"11 digits 1234 5678 901", "11 digits 1234 5678 901"},
        {"20 digits 1234 5678 9012 3456 7890", "20 digits 1234 5678 9012 3456 7890"},
        // Two spaces or mixed separators of more than one character break the chain.
        {"4970  1000  0000  0003", "4970  1000  0000  0003"},
        {"4970 - 1000 - 0000 - 0003", "4970 - 1000 - 0000 - 0003"},
        // Grouped and glued to a letter at the start: the first group is not part of the word chain.
        {"x4970 1000 0000 0003", "x4970 1000 0000 0003"},
        // Dates, amounts and short codes stay.
        {"2026-01-15 10:30 amount 1000.00 EUR", "2026-01-15 10:30 amount 1000.00 EUR"},
        // Non-ASCII letters count as word characters.
        {"é4970100000000003", "é4970100000000003"},
        {"ñ4970 1000 0000 0003", "ñ4970 1000 0000 0003"},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorTracker::checkAndMaskMessage(c.given), c.masked) << c.given;
}

TEST(CardNumberMasking, DictionaryMasksValuesOnly) {
    ErrorTracker::Extras extras = {{"4970100000000003", "pan 4970100000000003"}, {"plain", "value"}};
    auto masked = ErrorTracker::checkAndMaskMessageInDictionary(extras);
    ASSERT_EQ(masked.size(), 2u);
    EXPECT_EQ(masked.at("4970100000000003"), "pan 4970" + M + "0003");
    EXPECT_EQ(masked.at("plain"), "value");
}

}  // namespace
