/*
 * Pins how a mask lays text over a pattern, what it returns and what it leaves in finalText. In
 * the strict walk X takes a digit and * a letter, and text that fits no slot is skipped. With a
 * non-empty pattern the returned string ends at the last filled slot, while finalText normally
 * goes on with the rest of the pattern. finalText outlives the call: a new pattern is filled from
 * it, so the order of calls on one mask matters.
 */
#include "sdk/Util/XWCustomMask.h"

#include "platform/foundation/Console.h"

#include <gtest/gtest.h>

namespace vemo {
namespace {

// Both tables use it, but the mixed one compares finalText without a null check, so its rows must
// give a string.
struct MaskCase {
    const char* pattern;
    const char* text;
    const char* returned;
    const char* finalText;  // nullptr: not checked
};

TEST(XWCustomMaskTest, StrictWalkTable) {
    // For **-XX and a1b2, a fills the first slot, 1 is skipped because a letter is wanted, and b
    // fills the second. Then the dash is copied and 2 takes the first digit slot: ab-2, with one X
    // left over in finalText.
    const MaskCase cases[] = {
        {"XXXX XXXX", "", "", "XXXX XXXX"},
        {"XXXX XXXX", "1", "1", "1XXX XXXX"},
        {"XXXX XXXX", "1234", "1234", "1234 XXXX"},
        {"XXXX XXXX", "12345", "1234 5", "1234 5XXX"},
        {"XXXX XXXX", "123456789012", "1234 5678", "1234 5678"},
        {"XXXX XXXX", "1234-56", "1234 56", "1234 56XX"},
        {"XXXX XXXX", "12 34 5", "1234 5", "1234 5XXX"},
        {"XXXX XXXX", "12a3", "123", "123X XXXX"},
        {"XXXX XXXX", " 1234", "1234", "1234 XXXX"},
        {"XXXX XXXX", "1234 ", "1234", "1234 XXXX"},
        {"**-XX", "ab12", "ab-12", "ab-12"},
        {"**-XX", "a1b2", "ab-2", "ab-2X"},
        {"**-XX", "abc12", "ab-12", "ab-12"},
        {"**-XX", "AB12", "AB-12", "AB-12"},
        {"(XXX) XXX", "", "", "(XXX) XXX"},
        {"(XXX) XXX", "1", "(1", "(1XX) XXX"},
        {"(XXX) XXX", "123", "(123", "(123) XXX"},
        {"(XXX) XXX", "1234", "(123) 4", "(123) 4XX"},
        // Survive the cleaning but fill no slot: Arabic-Indic digit, precomposed "é", "_".
        {"XXXX",
         "1\xD9\xA3"
         "2",
         "12", "12XX"},
        {"**XX",
         "\xC3\xA9"
         "ab12",
         "ab12", "ab12"},
        {"XXXX", "1_2", "12", "12XX"},
        // A letter with a combining accent is one character that holds a letter: taken whole.
        {"*X",
         "e\xCC\x81"
         "1",
         "e\xCC\x81"
         "1",
         ""},
        // Lower-case "x" and "#" are plain pattern characters.
        {"x#X", "5", "x#5", "x#5"},
        // An empty pattern returns the text unchanged, uncleaned; finalText stays "".
        {"", "12 34", "12 34", ""},
    };
    for (const auto& c : cases) {
        // A new mask for each row, since setFormattingPattern would otherwise lay the last row's
        // finalText over the new pattern.
        XWCustomMask mask;
        mask.setFormattingPattern(c.pattern);
        EXPECT_EQ(mask.formatString(c.text), c.returned) << c.pattern << " / " << c.text;
        if (c.finalText) {
            EXPECT_EQ(mask.finalText, std::optional<std::string>(c.finalText)) << c.pattern << " / " << c.text;
        }
    }
}

TEST(XWCustomMaskTest, MixedWalkTable) {
    // Unlike the strict walk, X slots here also take the letter X and a space, and * is a plain
    // character. So 12 34 puts 1, 2, the typed space and 3 in the first four slots, then come the
    // pattern's own space and 4. Line breaks are still dropped.
    const MaskCase cases[] = {
        {"XXXX XXXX", "1234XXXX5678", "1234 XXXX", "1234 XXXX"},
        {"XXXX XXXX", "12 34", "12 3 4", "12 3 4XXX"},
        {"XXXX XXXX", "12\n34", "1234", "1234 XXXX"},
        {"XXXX XXXX", "12\r\n34", "1234", "1234 XXXX"},
        {"X*X", "12", "1*2", "1*2"},
        // Four bullets take 12 bytes, more than the pattern's 4: returned whole, finalText "".
        {"XXXX", "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2", "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2",
         ""},
        {"", "a b", "a b", ""},
    };
    for (const auto& c : cases) {
        XWCustomMask mask;
        mask.setFormattingPattern(c.pattern);
        EXPECT_EQ(mask.formatStringMixed(c.text), c.returned) << c.pattern << " / " << c.text;
        EXPECT_EQ(mask.finalText, std::optional<std::string>(c.finalText)) << c.pattern << " / " << c.text;
    }
}

TEST(XWCustomMaskTest, RepatterningLaysFinalTextOverTheNewPattern) {
    XWCustomMask mask;
    EXPECT_EQ(mask.finalText, "");
    mask.setFormattingPattern("XXXX XXXX XXXX XXXXXXXXXXXXXXXXXX");
    EXPECT_EQ(mask.finalText, "XXXX XXXX XXXX XXXXXXXXXXXXXXXXXX");
    EXPECT_EQ(mask.formatString("1234567890"), "1234 5678 90");
    EXPECT_EQ(mask.finalText, "1234 5678 90XX XXXXXXXXXXXXXXXXXX");
    mask.setFormattingPattern("XXXX XXXXXX XXXXXXXXXXXXXXXXXXXX");  // the AMEX layout
    // The ten digits regroup from 4-4-2 to 4-6: the old pattern's spaces are not carried over, the
    // new one sets its own.
    EXPECT_EQ(mask.finalText, "1234 567890 XXXXXXXXXXXXXXXXXXXX");
    EXPECT_EQ(mask.formatString("378282246310005"), "3782 822463 10005");

    XWCustomMask letters("XXXX XXXX");
    letters.formatString("1234");
    letters.setFormattingPattern("**XX");  // the old placeholders fill the letter slots
    EXPECT_EQ(letters.finalText, "XXXX");

    XWCustomMask emptied("XXXX");
    emptied.formatString("12");
    emptied.setFormattingPattern("");
    EXPECT_EQ(emptied.finalText, "");

    XWCustomMask absent("XXXX");
    absent.finalText.reset();
    absent.setFormattingPattern("XX");
    EXPECT_EQ(absent.finalText, "XX");
}

TEST(XWCustomMaskTest, RegexHelpers) {
    EXPECT_EQ(stringByRemovingRegexMatches("a-B c", "[b ]"), "a-c");  // case-insensitive
    EXPECT_EQ(stringByRemovingRegexMatches("ab12", "([a-z])", "<$1>"), "<a><b>12");
    EXPECT_EQ(stringByRemovingRegexMatches("a(b", "("), "a(b");  // does not compile: unchanged

    EXPECT_EQ(matchesForRegexInText("[0-9]", "a1b2"), (std::vector<std::string>{"1", "2"}));
    // Capture has to begin before the failing call, which writes its message to the console. rfind
    // at position 0 tests that the output starts with the prefix.
    plat::Console::beginCapture();
    EXPECT_TRUE(matchesForRegexInText("(", "x").empty());
    EXPECT_EQ(plat::Console::endCapture().rfind("invalid regex: ", 0), 0u);
}

}  // namespace
}  // namespace vemo
