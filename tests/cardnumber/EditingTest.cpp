// The card-number field's edit arithmetic: the letter test, the replaced text, the length limit and
// the caret after an insertion, and the deletion of a group's space.
#include "sdk/Engine/PaymentForm/Renderer/PANEditing.h"
#include "sdk/Engine/PaymentForm/Rule/VemoMaxLengthRule.h"
#include "sdk/Engine/PaymentForm/Rule/VemoMinLengthRule.h"
#include "sdk/Engine/PaymentForm/Rule/VemoNonEmptyRule.h"
#include "sdk/Model/Brand.h"

#include <gtest/gtest.h>

namespace vemo {
namespace {

// One letter or combining mark anywhere refuses the whole replacement. Digits of other scripts,
// punctuation and symbols pass, which is why the card emoji is allowed while the heart is refused
// for the variation selector behind it.
TEST(PanEditing, LettersAndMarksOfAnyScriptAreRefused) {
    struct Case {
        std::string replacement;
        bool refused;
    };
    const Case cases[] = {
        {"4", false},
        {"4111-1111", false},
        {"4111 1111/", false},
        {"", false},
        {"\xd9\xa4", false},  // ARABIC-INDIC DIGIT FOUR: a digit, not a letter
        {"\xf0\x9f\x92\xb3", false},  // CREDIT CARD emoji: a symbol
        {"4a", true},
        {"Z", true},
        {"\xc3\xa9", true},  // é
        {"\xd0\x96", true},  // Cyrillic Zhe
        {"1\xcc\x81", true},  // a combining accent is a mark
        {"\xe2\x9d\xa4\xef\xb8\x8f", true},  // heart + variation selector (a mark)
    };
    for (const auto& c : cases) EXPECT_EQ(PANEditing::hasLetter(c.replacement), c.refused) << c.replacement;
}

// Location and length count UTF-16 units while the strings hold UTF-8, so the emoji takes four
// bytes but two units: location 2 lies behind it and location 1 splits it.
TEST(PanEditing, ReplacedTextCountsUtf16Units) {
    struct Case {
        std::string current;
        size_t location, length;
        std::string replacement;
        // An empty string is a valid result, the whole text deleted; no value means the range does
        // not fit the text, as with 3 + 2 units in a text of 4.
        std::optional<std::string> expected;
    };
    // The emoji literals are split before the digit because a hex escape takes in every hex digit
    // that follows it; written together, the "1" would become part of the last byte's escape.
    const Case cases[] = {
        {"4123 5678", 2, 0, "9", "41923 5678"},
        {"4123 5678", 4, 1, "", "41235678"},
        {"4123", 0, 4, "", ""},
        {"", 0, 0, "4111111111111111", "4111111111111111"},
        {"4123", 5, 0, "9", std::nullopt},  // past the end
        {"4123", 3, 2, "", std::nullopt},
        {"\xf0\x9f\x92\xb3"
         "1",
         2, 0, "9",
         "\xf0\x9f\x92\xb3"
         "91"},  // the emoji counts 2
        {"\xf0\x9f\x92\xb3"
         "1",
         1, 0, "9", std::nullopt},  // inside a surrogate pair
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PANEditing::replacedText(c.current, c.location, c.length, c.replacement), c.expected)
            << c.current << " @" << c.location;
    }
}

// The limit applies to the digits of the resulting text, whatever separates them and whether or
// not the rule removes spaces. An empty replacement passes even at 20 digits, so text that is too
// long can still be shortened.
TEST(PanEditing, MaximumCountsTheDigitsOfInsertionsOnly) {
    VemoMaxLengthRule nineteenAtMost(19, "%d");
    nineteenAtMost.setRemoveWhitespaces(true);
    VemoMaxLengthRule sixteenAtMost(16, "%d");  // a card's own rule, spaces not removed
    const std::string nineteen = "4111 1111 1111 1111 111";
    struct Case {
        const char* what;
        // Points at the rules declared above, which outlive the table; null stands for a field
        // without a maximum.
        const VemoMaxLengthRule* rule;
        std::string replacement, newText;
        bool refused;
    };
    // The last row has 8 + 4 + 4 = 16 digits in the resulting text and passes, although the text
    // is 18 characters long; the row with slashes has 17 digits and is refused.
    const Case cases[] = {
        {"the 19th digit", &nineteenAtMost, "1", nineteen, false},
        {"a 20th digit", &nineteenAtMost, "1", nineteen + "1", true},
        {"a deletion always passes", &nineteenAtMost, "", nineteen + "1", false},
        {"no rule, no limit", nullptr, "1", std::string(50, '1'), false},
        {"grouped by spaces", &sixteenAtMost, "4970 1000 0000 0014", "4970 1000 0000 0014", false},
        {"written with dashes", &sixteenAtMost, "4970-1000-0000-0014", "4970-1000-0000-0014", false},
        {"followed by a line break", &sixteenAtMost, "4970100000000014\n", "4970100000000014\n", false},
        {"with dots and a CR LF", &sixteenAtMost, "4970.1000.0000.0014\r\n", "4970.1000.0000.0014\r\n", false},
        {"a digit too many, with slashes", &sixteenAtMost, "4970/1000/0000/00141", "4970/1000/0000/00141", true},
        {"pasted behind digits", &sixteenAtMost, "-0000-0014", "49701000-0000-0014", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PANEditing::exceedsMaximum(c.rule, c.replacement, c.newText), c.refused) << c.what;
}

// Deleting just a space would achieve nothing if formatting put it back, so the range grows one
// place to the left. This happens when exactly one space is deleted and a digit precedes it;
// otherwise there is no value.
TEST(PanEditing, DeletingAGroupsSpaceTakesTheDigitBeforeIt) {
    using Range = std::optional<std::pair<size_t, size_t>>;
    struct Case {
        const char* what;
        std::string text;
        size_t location, length;
        Range taken;
    };
    // Location 4, length 1 in "4970 1000" becomes location 3, length 2, which takes out "0 " and
    // leaves "4971000".
    const Case cases[] = {
        {"Backspace behind the first group", "4970 1000", 4, 1, Range({3, 2})},
        {"behind the third group", "4970 1000 0000 0014", 14, 1, Range({13, 2})},
        {"a digit", "4970 1000", 3, 1, std::nullopt},
        {"a digit and the space", "4970 1000", 3, 2, std::nullopt},
        {"the last digit", "4970 1", 5, 1, std::nullopt},
        {"a space at the beginning", " 4970", 0, 1, std::nullopt},
        {"a space after a space", "4970  1000", 5, 1, std::nullopt},
        {"nothing", "4970 1000", 4, 0, std::nullopt},
        {"out of the text", "4970", 4, 1, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PANEditing::separatorDeletion(c.text, c.location, c.length), c.taken) << c.what;
}

// Maps a number of digits to a place in the formatted text. After four digits of "4971 000" the
// caret stays before the space at 4; the fifth digit carries it over to 6. Nine digits, more than
// the text has, stop at its end, 8.
TEST(PanEditing, CaretAfterDigitsSkipsTheSeparators) {
    struct Case {
        std::string formatted;
        size_t digits, caret;
    };
    const Case cases[] = {
        {"4971 000", 0, 0}, {"4971 000", 3, 3}, {"4971 000", 4, 4}, {"4971 000", 5, 6},
        {"4971 000", 7, 8}, {"4971 000", 9, 8}, {"", 2, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PANEditing::caretAfterDigits(c.formatted, c.digits), c.caret) << c.formatted << " " << c.digits;
}

// A subclass does not count as the rule itself: sub comes before min yet is passed over. Among
// rules of the same class the first wins, so max1 is found and not max2, and without an exact
// match the result is null.
TEST(PanEditing, LengthRulesAreFoundByExactClass) {
    class LongerMinimum : public VemoMinLengthRule {
    public:
        LongerMinimum() : VemoMinLengthRule(12, "%d") {}
    };
    auto sub = std::make_shared<LongerMinimum>();
    auto min = std::make_shared<VemoMinLengthRule>(10, "%d");
    auto max1 = std::make_shared<VemoMaxLengthRule>(16, "%d");
    auto max2 = std::make_shared<VemoMaxLengthRule>(19, "%d");
    auto nonEmpty = std::make_shared<VemoNonEmptyRule>("e");
    std::vector<plat::Ref<BaseRule>> rules = {nonEmpty, sub, max1, min, max2};
    EXPECT_EQ(PANEditing::minLengthRule(rules), min.get());
    EXPECT_EQ(PANEditing::maxLengthRule(rules), max1.get());
    EXPECT_EQ(PANEditing::minLengthRule({nonEmpty, sub}), nullptr);
}

// The caret moves one place for the typed character and one more when that character lands behind
// a group's space.
TEST(PanEditing, CaretGoesBehindTheTypedCharacter) {
    const auto visa = Brand::getFormattingPattern(Brand::kVisaBrand).whitespacePosition;
    const auto amex = Brand::getFormattingPattern(Brand::kAmexBrand).whitespacePosition;
    struct Case {
        size_t location;
        std::vector<int> positions;
        size_t caret;
    };
    // Typing at 3 in the Visa pattern gives 4, still before the space; typing at 4 puts the digit
    // at 5 and the caret at 6. Location 9 gives 11 for Visa but 10 for Amex, because their groups
    // break at different places.
    const Case cases[] = {
        {0, visa, 1},   {2, visa, 3},   {3, visa, 4}, {4, visa, 6},  {9, visa, 11},
        {14, visa, 16}, {15, visa, 16}, {4, amex, 6}, {9, amex, 10}, {11, amex, 13},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PANEditing::caretAfterInsertion(c.location, c.positions), c.caret) << c.location;
    EXPECT_EQ(PANEditing::cardDigits("4123 5678 9"), "412356789");
}

}  // namespace
}  // namespace vemo
