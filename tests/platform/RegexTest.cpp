/*
 * Pins down how plat::Regex behaves on UTF-8 text, with the matching rules of ICU. Most tests
 * build a pattern with compiled() and then call fullMatch, which must cover the whole text, or
 * find, which accepts a match anywhere. The others cover counting, listing and template
 * replacement. A compiled Regex is used as a constant throughout, and the last test shares one
 * between threads.
 */
#include "platform/foundation/Regex.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace plat;

// For patterns that are expected to compile, since the result is dereferenced. A refused pattern
// is reported with its text; tests of compile errors call Regex::compile directly.
Regex compiled(std::string_view pattern, RegexFlags flags = RegexFlags::None) {
    auto regex = Regex::compile(pattern, flags);
    EXPECT_TRUE(regex.has_value()) << pattern;
    return *regex;
}

TEST(Regex, CompileFailureGivesIcuErrorText) {
    std::string error;
    EXPECT_FALSE(Regex::compile("([0-9]", RegexFlags::None, &error).has_value());
    // Looks for the ICU error name inside the message, so the wording around it is free to change.
    EXPECT_NE(error.find("U_REGEX_MISMATCHED_PAREN"), std::string::npos) << error;
    EXPECT_FALSE(Regex::compile("[z-a]").has_value());  // no error text asked for
    EXPECT_TRUE(Regex::compile("").has_value());
    EXPECT_EQ(compiled("a+").pattern(), "a+");
}

TEST(Regex, FullMatchIsAnchoredAtBothEnds) {
    const auto key = compiled("[a-zA-Z0-9]{24}");
    // The letters a to x are exactly 24; the next two texts have one character too many, at the
    // end and at the start.
    EXPECT_TRUE(key.fullMatch("abcdefghijklmnopqrstuvwx"));
    EXPECT_FALSE(key.fullMatch("abcdefghijklmnopqrstuvwxy"));
    EXPECT_FALSE(key.fullMatch(" abcdefghijklmnopqrstuvwx"));
    const auto mail = compiled("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,64}");
    EXPECT_TRUE(mail.fullMatch("jane.doe@example.com"));
    EXPECT_FALSE(mail.fullMatch("jane.doe@example.com\n"));
    EXPECT_FALSE(mail.fullMatch("x jane.doe@example.com"));
    EXPECT_TRUE(compiled("").fullMatch(""));
    EXPECT_FALSE(compiled("").fullMatch("a"));
}

TEST(Regex, DotExcludesEveryLineTerminator) {
    const auto any = compiled("a.b");
    EXPECT_TRUE(any.fullMatch("a-b"));
    EXPECT_TRUE(any.fullMatch("a\tb"));
    // The literal is split because "\xA9b" would be read as one hex escape.
    EXPECT_TRUE(
        any.fullMatch("a\xC3\xA9"
                      "b"));  // one character, two bytes
    EXPECT_TRUE(
        any.fullMatch("a\xF0\x9F\x98\x80"
                      "b"));  // one character outside the BMP
    // Line feed, vertical tab, form feed, carriage return, then U+0085, U+2028 and U+2029 as
    // UTF-8.
    for (const char* terminator : {"\n", "\x0B", "\x0C", "\r", "\xC2\x85", "\xE2\x80\xA8", "\xE2\x80\xA9"})
        EXPECT_FALSE(any.fullMatch(std::string("a") + terminator + "b")) << int(terminator[0]);
    EXPECT_FALSE(compiled(".").find("\n"));
    // The search steps over the line feed and matches the x after it.
    EXPECT_TRUE(compiled(".").find("\nx"));
    // Digits are Unicode digits.
    EXPECT_TRUE(compiled("\\d+").fullMatch("12\xD9\xA3"));  // with ARABIC-INDIC DIGIT THREE
}

TEST(Regex, WordBoundariesAndNonWordCharacters) {
    const auto nonWord = compiled("\\W", RegexFlags::CaseInsensitive);
    // Hyphen, apostrophe, spaces and the exclamation mark go; the underscore and the accented
    // letters count as word characters and stay.
    EXPECT_EQ(nonWord.replaceAll("Jean-Luc O'Neil_2 \xC3\xA9t\xC3\xA9!", ""), "JeanLucONeil_2\xC3\xA9t\xC3\xA9");
    const auto word = compiled("\\bcat\\b");
    EXPECT_TRUE(word.find("a cat."));
    EXPECT_FALSE(word.find("concat"));
    EXPECT_FALSE(word.find("cat_s"));  // "_" is a word character
    EXPECT_TRUE(word.find("(cat)"));
}

TEST(Regex, AsciiLetterClassAndCaseInsensitivity) {
    const auto letters = compiled("[a-zA-Z]");
    EXPECT_TRUE(letters.find("x"));
    EXPECT_FALSE(letters.find("\xC3\xA9"));  // é is not in [a-zA-Z]
    EXPECT_FALSE(letters.find("5"));
    EXPECT_TRUE(compiled("visa", RegexFlags::CaseInsensitive).fullMatch("VISA"));
    EXPECT_FALSE(compiled("visa").fullMatch("VISA"));
    // ICU's case closure: ignoring case, [a-zA-Z] also takes the Kelvin sign and the long s.
    const auto anyCase = compiled("[a-zA-Z]", RegexFlags::CaseInsensitive);
    EXPECT_TRUE(anyCase.find("\xE2\x84\xAA"));
    EXPECT_TRUE(anyCase.find("\xC5\xBF"));
    EXPECT_FALSE(letters.find("\xE2\x84\xAA"));
    EXPECT_FALSE(anyCase.find("\xC3\xA9"));
}

TEST(Regex, DollarAlsoMatchesBeforeAFinalLineTerminator) {
    const auto digits = compiled("^[0-9]+$");
    EXPECT_TRUE(digits.find("123\n"));
    // The line feed is not the last character here, so $ does not match before it.
    EXPECT_FALSE(digits.find("123\nx"));
    EXPECT_FALSE(digits.fullMatch("123\n"));  // a full match consumes the terminator too
    EXPECT_TRUE(digits.fullMatch("123"));
}

TEST(Regex, MaskingTemplateKeepsFirstAndLastFourDigits) {
    // The outer groups keep 4 digits each and the middle takes 4 to 11, so runs of 12 to 19 digits
    // are masked. The \b at each end stops a longer run from being masked in part.
    const auto mask = compiled("\\b([0-9]{4})[0-9]{4,11}([0-9]{4})\\b");
    const std::string templ = "$1<MASKED_SENSITIVE_DATA>$2";
    EXPECT_EQ(mask.replaceAll("card 4111111111111111 refused", templ), "card 4111<MASKED_SENSITIVE_DATA>1111 refused");
    EXPECT_EQ(mask.replaceAll("123456789012", templ), "1234<MASKED_SENSITIVE_DATA>9012");  // 12 digits
    EXPECT_EQ(mask.replaceAll("1234567890123456789", templ), "1234<MASKED_SENSITIVE_DATA>6789");  // 19 digits
    EXPECT_EQ(mask.replaceAll("12345678901", templ), "12345678901");  // 11: too short
    EXPECT_EQ(mask.replaceAll("12345678901234567890", templ), "12345678901234567890");  // 20: too long
    EXPECT_EQ(mask.replaceAll("x4111111111111111", templ), "x4111111111111111");  // not one word
    EXPECT_EQ(mask.replaceAll("\"4111111111111111\",\"5555555555554444\"", templ),
              "\"4111<MASKED_SENSITIVE_DATA>1111\",\"5555<MASKED_SENSITIVE_DATA>4444\"");
    // The hyphens break the number into runs of 4, and no run reaches 12 digits.
    EXPECT_EQ(mask.replaceAll("4111-1111-1111-1111", templ), "4111-1111-1111-1111");
}

TEST(Regex, FindCountAllMatches) {
    const auto expiry = compiled("[0-9]{2}[/][0-9]{4}");
    EXPECT_EQ(expiry.countMatches("12/2030"), 1u);
    EXPECT_EQ(expiry.countMatches("12/2030 01/2031"), 2u);
    EXPECT_EQ(expiry.countMatches("12/203"), 0u);
    const auto digit = compiled("[0-9]");
    EXPECT_EQ(digit.allMatches("a1b22"), (std::vector<std::string>{"1", "2", "2"}));
    // Matches at 0 and 2; the fifth letter has no partner left.
    EXPECT_EQ(compiled("aa").countMatches("aaaaa"), 2u);  // non-overlapping
    // Empty matches before a, before b and at the end. The search has to move on after each one,
    // or it would never finish.
    EXPECT_EQ(compiled("x*").countMatches("ab"), 3u);  // empty matches step on
    EXPECT_EQ(compiled("\\p{L}").allMatches("a\xC3\xA9"
                                            "1"),
              (std::vector<std::string>{"a", "\xC3\xA9"}));
    EXPECT_TRUE(compiled("Deferr?able").find("isDeferrable"));
    // Without a multi-line flag ^ matches only at the start of the text, not wherever the search
    // has got to.
    EXPECT_FALSE(compiled("^b").find("ab"));
}

TEST(Regex, ReplaceTemplateSyntax) {
    const auto pair = compiled("(a)(b)");
    // Only the match is swapped; the x and y around it are copied as they are.
    EXPECT_EQ(pair.replaceAll("xaby", "$2$1"), "xbay");
    // The backslash makes the dollar sign literal, so no group is inserted.
    EXPECT_EQ(pair.replaceAll("ab", "\\$1"), "$1");
    EXPECT_EQ(pair.replaceAll("ab", "$9"), "ab");  // unknown group: unchanged
    EXPECT_EQ(compiled("b").replaceAll("", "x"), "");
}

// Each call must keep its matching state to itself: state shared through the Regex could mix up
// results between the threads, which wrong would count.
TEST(Regex, OneCompiledPatternServesSeveralThreads) {
    const auto mask = compiled("\\b([0-9]{4})[0-9]{4,11}([0-9]{4})\\b");
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i)
                if (mask.replaceAll("4111111111111111", "$1*$2") != "4111*1111") ++wrong;
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
