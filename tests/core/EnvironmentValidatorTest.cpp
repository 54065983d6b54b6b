/*
 * Checks the format rules for public keys and the regular-expression rule class. The key tests
 * pass strings straight to the static checks of EnvironmentValidator, and the rule tests build
 * VemoRegexRule objects from patterns. No bundle or fixture is needed, since the results depend on
 * the arguments alone.
 */
#include "sdk/Configurations/EnvironmentValidator.h"
#include "sdk/Engine/PaymentForm/Rule/VemoRegexRule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vemo::EnvironmentValidator;
using vemo::VemoRegexRule;

// "12345678:testpublickey_" is 8 + 1 + 14 = 23 characters, so one more character reaches the
// minimum of 24. The shorter "12345678:publickey_" has 19 and needs five more. At the upper end,
// 23 + 489 = 512 bytes passes and 513 fails.
TEST(EnvironmentValidator, KeyFormatTable) {
    struct Case {
        std::string key;
        bool valid;
        // Defaults to false, so rows for invalid keys and for keys without the "test" form can
        // leave it out. A key that looks like the test form but is invalid must not count as a
        // test key.
        bool test = false;  // a valid key of the test form
    };
    const std::vector<Case> cases = {
        {"", false},
        {"12345678:testpublickey_", false},  // 23 characters, nothing after the prefix
        {"12345678:testpublickey_x", true, true},  // 24 characters
        {"12345678:publickey_abcd", false},  // 23 characters
        {"12345678:publickey_abcde", true},  // 24 characters
        {"12345678:publickey_", false},
        {"1234567:testpublickey_abcdef", false},  // seven digits
        {"123456789:testpublickey_abcdef", false},  // nine digits
        {" 12345678:testpublickey_abcdef", false},  // leading space
        {"12345678:testpublickey_abcdef\n", false},  // trailing line break
        {"12345678:testpublickey_\nabcdef", false},  // only a line break after the prefix
        {"12345678:TESTPUBLICKEY_abcdef", false},  // case matters
        {"12345678:testpublickey_abc def", true, true},  // any characters after the prefix
        {"abcdefgh:testpublickey_abcdef", false},
        {"12345678-testpublickey_abcdef", false},
        {"69876357:testpublickey_DEMOPUBLICKEY95me92597fd28tGD4r5", true, true},
        {"69876357:publickey_DEMOPUBLICKEY95me92597fd28tGD4r5", true},
        {"12345678:testpublickey_" + std::string(512 - 23, 'k'), true, true},  // 512 bytes: the longest kept
        {"12345678:testpublickey_" + std::string(512 - 22, 'k'), false},
        {"12345678:testpublickey_" + std::string(1024, 'k'), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EnvironmentValidator::isValidKey(c.key), c.valid) << "[" << c.key << "] " << c.key.size();
        EXPECT_EQ(EnvironmentValidator::isTestKey(c.key), c.test) << "[" << c.key << "] " << c.key.size();
    }
}

// The minimum counts characters, not bytes. The four accented letters take two bytes each in
// UTF-8, so this key has 27 bytes but 19 + 4 = 23 characters and fails; a fifth letter brings it
// to 24.
TEST(EnvironmentValidator, AnyKeyOfTwentyThreeCharactersFails) {
    // 23 characters even though the pattern would match.
    EXPECT_FALSE(EnvironmentValidator::isValidKey("12345678:publickey_éèàç"));
    EXPECT_TRUE(EnvironmentValidator::isValidKey("12345678:publickey_éèàçù"));
}

TEST(VemoRegexRule, MatchesTheWholeValue) {
    VemoRegexRule date("[0-9]{2}[/][0-9]{4}");
    EXPECT_TRUE(date.validate("12/2030"));
    EXPECT_FALSE(date.validate("x12/2030"));
    EXPECT_FALSE(date.validate("12/20301"));
    EXPECT_FALSE(date.validate(""));

    // The leading anchor changes nothing, because the whole value has to match anyway.
    VemoRegexRule key("^\\d{8}:testpublickey_.+");
    EXPECT_FALSE(key.validate(""));
    EXPECT_TRUE(key.validate("12345678:testpublickey_k"));

    // An empty value is not refused as such: it passes when the pattern itself accepts it, as "*"
    // does here.
    VemoRegexRule optional("[0-9]*");
    EXPECT_TRUE(optional.validate(""));
}

TEST(VemoRegexRule, MessageCopyAndBadPattern) {
    VemoRegexRule plain("[a-z]+");
    EXPECT_EQ(plain.getErrorMessage(), "Invalid Regular Expression");

    VemoRegexRule named("[a-z]+", "letters only");
    auto copy = named.copy();
    ASSERT_NE(copy.get(), &named);
    EXPECT_EQ(copy->getErrorMessage(), "letters only");
    EXPECT_TRUE(copy->validate("abc"));
    EXPECT_FALSE(copy->validate("ab1"));
    EXPECT_EQ(copy->className(), "VemoRegexRule");

    // The group and the bracket are never closed, so the pattern cannot compile. The constructor
    // must not throw, and the rule then rejects whatever it is given.
    VemoRegexRule broken("([a-z");
    EXPECT_FALSE(broken.validate("abc"));
    EXPECT_FALSE(broken.validate(""));
}

}  // namespace
