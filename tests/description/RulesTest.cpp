// Validation rules and the validator: lengths in characters with and without spaces, non-empty,
// Luhn, expiry date against a fixed clock, e-mail, copies, and the validator's treatment of the
// empty value.

#include "platform/foundation/Calendar.h"
#include "sdk/Engine/PaymentForm/Rule/Core/Validator.h"
#include "sdk/Engine/PaymentForm/Rule/VemoExpirationDateRule.h"
#include "sdk/Engine/PaymentForm/Rule/VemoLuhnRule.h"
#include "sdk/Engine/PaymentForm/Rule/VemoMailRule.h"
#include "sdk/Engine/PaymentForm/Rule/VemoMaxLengthRule.h"
#include "sdk/Engine/PaymentForm/Rule/VemoMinLengthRule.h"
#include "sdk/Engine/PaymentForm/Rule/VemoNonEmptyRule.h"
#include "sdk/Resources/Internationalization/Localizable.h"
#include "tests/description/DescriptionTestEnv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vemo {
namespace {

// 2026-03-01 00:30 in Paris (2026-02-28 23:30 UTC): still February in UTC, March on the device.
constexpr plat::Date kFirstOfMarch2026Paris = 1772321400.0;

// A rule that counts its runs, to see which rules the validator runs.
class CountingRule : public BaseRule {
public:
    explicit CountingRule(bool result) : result_(result) {}
    std::string className() const override { return "CountingRule"; }
    // Counts first, then gives the fixed result, so a failing rule is counted as well.
    bool validate(std::string_view) const override {
        ++runs;
        return result_;
    }
    std::string getErrorMessage() const override { return "counting"; }
    // The copy keeps the result but starts its own count at zero.
    plat::Ref<BaseRule> copy() const override { return std::make_shared<CountingRule>(result_); }
    // Mutable because validate is const in the interface yet has to count. Tests read it directly.
    mutable int runs = 0;

private:
    bool result_;
};

// One row drives both rules with the same length. Both accept only when the character count equals
// the length; otherwise exactly one of them refuses.
struct LengthCase {
    const char* value;
    std::int64_t length;
    bool removeWhitespaces;
    bool maxAccepts;
    bool minAccepts;
};

TEST(LengthRules, CountCharactersWithOrWithoutSpaces) {
    const std::vector<LengthCase> cases = {
        {"4111 1111 1111 1111", 19, false, true, true},
        {"4111 1111 1111 1111", 19, true, true, false},  // 16 digits
        {"4111 1111 1111 1111 111", 19, false, false, true},
        {"4111 1111 1111 1111 111", 19, true, true, true},  // 19 digits
        {"1234 5678 9", 10, true, true, false},  // 9 digits
        {"1234 5678 9", 10, false, false, true},  // 11 characters
        {"", 10, false, true, false},
        {"", 0, false, true, true},
        {"   ", 0, true, true, true},
        {"   ", 2, false, false, true},
        {"e\u0301t", 2, false, true, true},  // a letter with a combining accent is one
        {"\U0001F1EB\U0001F1F7", 1, false, true, true},  // a flag is one character
        {"a\tb", 2, true, false, true},  // only U+0020 is removed
        {"a\u00a0b", 2, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("value '") + c.value + "' length " + std::to_string(c.length));
        // The rules are built afresh for each row, so the whitespace flag of one row cannot leak
        // into the next.
        VemoMaxLengthRule max(c.length, "max");
        VemoMinLengthRule min(c.length, "min");
        max.setRemoveWhitespaces(c.removeWhitespaces);
        min.setRemoveWhitespaces(c.removeWhitespaces);
        EXPECT_EQ(max.validate(c.value), c.maxAccepts);
        EXPECT_EQ(min.validate(c.value), c.minAccepts);
    }
}

// %d and %ld take the length and %% becomes a single percent sign. Other specifiers stay in the
// message as written, because the length is the only argument there is.
TEST(LengthRules, MessageIsFormattedOnceWithTheLength) {
    EXPECT_EQ(VemoMaxLengthRule(19, "Invalid card").getErrorMessage(), "Invalid card");
    EXPECT_EQ(VemoMaxLengthRule(19, "Maximum %d").getErrorMessage(), "Maximum 19");
    EXPECT_EQ(VemoMinLengthRule(3, "At least %ld characters, 100%%").getErrorMessage(), "At least 3 characters, 100%");
    EXPECT_EQ(VemoMinLengthRule(3, "%s %x").getErrorMessage(), "%s %x");  // never reads past its argument
}

// The copy has to carry the finished message, not the template. The text "Max 19, 50%" ends in a
// lone percent sign, which a second formatting pass would take for the start of a specifier.
TEST(LengthRules, CopyKeepsLengthFlagAndMessageExactly) {
    auto rule = std::make_shared<VemoMaxLengthRule>(19, "Max %d, 50%%");
    rule->setRemoveWhitespaces(true);
    ASSERT_EQ(rule->getErrorMessage(), "Max 19, 50%");
    // copy() returns the base type, so the cast both reaches the public fields and proves that the
    // copy kept its concrete class.
    auto copy = std::dynamic_pointer_cast<VemoMaxLengthRule>(rule->copy());
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), rule.get());
    EXPECT_EQ(copy->defaultLength, 19);
    EXPECT_TRUE(copy->removeWhitespaces);
    EXPECT_EQ(copy->getErrorMessage(), "Max 19, 50%");  // not formatted a second time

    // Changes the copy and then reads the original, to show that the two share no state.
    copy->setRemoveWhitespaces(false);
    copy->defaultLength = 3;
    EXPECT_TRUE(rule->removeWhitespaces);
    EXPECT_EQ(rule->defaultLength, 19);

    auto min = std::make_shared<VemoMinLengthRule>(10, "%d%%");
    min->setRemoveWhitespaces(true);
    auto minCopy = std::dynamic_pointer_cast<VemoMinLengthRule>(min->copy());
    ASSERT_TRUE(minCopy);
    EXPECT_TRUE(minCopy->removeWhitespaces);
    EXPECT_EQ(minCopy->getErrorMessage(), "10%");
}

// Only U+0020 counts as blank. A tab or a no-break space is content, so a value holding nothing
// else is accepted.
TEST(NonEmptyRule, NeedsSomethingOtherThanSpaces) {
    VemoNonEmptyRule rule("required");
    EXPECT_FALSE(rule.validate(""));
    EXPECT_FALSE(rule.validate("   "));
    EXPECT_TRUE(rule.validate(" a "));
    EXPECT_TRUE(rule.validate("\t"));
    EXPECT_TRUE(rule.validate("\u00a0"));
    EXPECT_EQ(rule.getErrorMessage(), "required");
    auto copy = rule.copy();
    // Asks for the exact class, which a copy made as some other rule type would fail.
    EXPECT_TRUE(plat::isExactly<VemoNonEmptyRule>(*copy));
    EXPECT_EQ(copy->getErrorMessage(), "required");
}

// Every second digit from the right is doubled, 9 is subtracted when the result exceeds 9, and the
// sum must be a multiple of 10. "18" gives 2 + 8 = 10 and "91" gives 9 + 1 = 10, but "19" gives 2
// + 9 = 11. Spaces are skipped and a hyphen refuses the value. Empty text passes, so refusing it
// is left to VemoNonEmptyRule.
TEST(LuhnRule, Table) {
    const std::vector<std::pair<const char*, bool>> cases = {
        {"4111 1111 1111 1111", true},
        {"4111111111111111", true},
        {"4111 1111 1111 1112", false},
        {"4111-1111-1111-1111", false},
        {"18", true},
        {"59", true},
        {"91", true},
        {"19", false},
        {"", true},
        {"   ", true},
        {"0", true},
        {"5555555555554444", true},
        {"5555555555554443", false},
        {"\u0664\u0661", false},  // non-ASCII digits are not digits here
        {"79927398713", true},
        {"79927398710", false},
    };
    VemoLuhnRule rule("invalid card");
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(rule.validate(value), expected);
    }
    auto copy = std::dynamic_pointer_cast<VemoLuhnRule>(rule.copy());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getErrorMessage(), "invalid card");
}

// A card is valid through its whole expiry month, so 03/2026 passes in March 2026. The year
// decides before the month: 01/2027 passes although January comes before March.
TEST(ExpirationDateRule, AgainstAFixedMonth) {
    struct Case {
        const char* value;
        bool valid;
    };
    const std::vector<Case> cases = {
        {"03/2026", true}, {"02/2026", false},         {"01/2027", true},   {"12/2025", false},  {"3/2026", false},
        {"03/26", false},  {"03/2027 04/2027", false}, {"03-2027", false},  {"13/2099", false},  {"00/2099", false},
        {"12/2026", true}, {"x03/2027", false},        {"03/2027 ", false}, {"03/20270", false}, {"", false},
        {"/", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Both parts must agree. isValidAt comes first, so it also receives malformed values such
        // as "" and "/" and must return for them rather than fail.
        EXPECT_EQ(VemoExpirationDateRule::isValidAt(c.value, 2026, 3) &&
                      VemoExpirationDateRule().matchesExpirationDateRegex(c.value),
                  c.valid);
    }
}

TEST(ExpirationDateRule, ReadsTheInjectedClockInTheGregorianCalendar) {
    // Installs the fixed clock for this test. The rule must take the month from the device's time
    // zone, since the same instant is still February in UTC.
    testing::DescriptionTestEnv env(kFirstOfMarch2026Paris);
    // The device calendar is Japanese; the rule still works with Gregorian years.
    ASSERT_EQ(plat::Calendar::current().identifier(), "japanese");
    VemoExpirationDateRule rule;
    EXPECT_TRUE(rule.validate("03/2026"));  // March in Paris although February in UTC
    EXPECT_FALSE(rule.validate("02/2026"));
    EXPECT_TRUE(rule.validate("01/2027"));
    EXPECT_FALSE(rule.validate("12/2025"));
    // 2026 is year 8 of the current era, so reading the year through the device calendar would
    // make this value look like the present month.
    EXPECT_FALSE(rule.validate("03/08"));  // a Japanese era year is not a year here

    // One hour earlier crosses midnight back into February. The rule object is the one built
    // above, which shows that it reads the clock at each validation and not when it is
    // constructed.
    env.clock().set(kFirstOfMarch2026Paris - 3600.0);  // 2026-02-28 23:30 in Paris
    EXPECT_TRUE(rule.validate("02/2026"));

    // The rule is built without a message and supplies the localized one itself.
    EXPECT_EQ(rule.getErrorMessage(), kLangInvalidDateError());
    EXPECT_TRUE(plat::isExactly<VemoExpirationDateRule>(*rule.copy()));
}

// Empty text passes, so an optional field stays valid. The whole value must match: a space at
// either end is refused, and so is a final newline, which an end anchor in some regex dialects
// would let through. The last part of the domain needs two letters, so ".co" passes and ".c" does
// not.
TEST(MailRule, Table) {
    const std::vector<std::pair<const char*, bool>> cases = {
        {"", true},
        {"jane.doe@example.com", true},
        {"JANE+tag@Example.co", true},
        {"jane@example.c", false},
        {"ja ne@example.com", false},
        {" jane@example.com", false},
        {"jane@example.com ", false},
        {"jane@example.com\n", false},
        {"jane@@example.com", false},
        {"jane@example", false},
    };
    VemoMailRule rule("invalid mail");
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(rule.validate(value), expected);
    }
    EXPECT_EQ(rule.copy()->getErrorMessage(), "invalid mail");
}

// An empty value is accepted without running any rule unless a VemoNonEmptyRule is present. This
// lets an optional field stay empty even though its minimum length would refuse it.
TEST(Validator, EmptyValueRunsRulesOnlyWithANonEmptyRule) {
    {
        Validator validator;
        auto a = std::make_shared<CountingRule>(false);
        validator.addRule(std::make_shared<VemoMinLengthRule>(10, "min"));
        validator.addRule(std::make_shared<VemoMaxLengthRule>(19, "max"));
        validator.addRule(a);
        // The minimum of 10 and the counting rule would both refuse. Acceptance together with a
        // count of zero shows that they were skipped.
        EXPECT_TRUE(validator.check(""));
        EXPECT_EQ(a->runs, 0);
    }
    {
        Validator validator;
        auto a = std::make_shared<CountingRule>(true);
        validator.addRule(std::make_shared<VemoNonEmptyRule>("required"));
        validator.addRule(a);
        EXPECT_FALSE(validator.check(""));
        // With the non-empty rule present the other rules run on the empty value too, even after
        // that rule has refused it.
        EXPECT_EQ(a->runs, 1);
    }
    {
        Validator validator;
        validator.addRule(std::make_shared<VemoNonEmptyRule>("required"));
        EXPECT_FALSE(validator.check("   "));  // spaces are not empty: the rule runs and refuses
        Validator max;
        max.addRule(std::make_shared<VemoMaxLengthRule>(2, "max"));
        // Three spaces exceed the maximum of two, as spaces count unless setRemoveWhitespaces
        // turns that off.
        EXPECT_FALSE(max.check("   "));
    }
}

// The validator does not stop at the first refusal. The result is false as soon as one rule
// refuses, but the rules after it still see the value.
TEST(Validator, EveryRuleRunsAfterAFailure) {
    Validator validator;
    auto first = std::make_shared<CountingRule>(false);
    auto second = std::make_shared<CountingRule>(true);
    auto third = std::make_shared<CountingRule>(true);
    validator.addRule(first);
    validator.addRule(second);
    validator.addRule(third);
    EXPECT_FALSE(validator.check("x"));
    EXPECT_EQ(second->runs, 1);
    EXPECT_EQ(third->runs, 1);

    // With no rules there is nothing to refuse a value, whether it is empty or not.
    Validator empty;
    EXPECT_TRUE(empty.check(""));
    EXPECT_TRUE(empty.check("anything"));

    // Adding the same object twice keeps both entries, so it runs twice in one check.
    Validator twice;
    auto same = std::make_shared<CountingRule>(true);
    twice.addRule(same);
    twice.addRule(same);
    EXPECT_TRUE(twice.check("x"));
    EXPECT_EQ(same->runs, 2);
}

}  // namespace
}  // namespace vemo
