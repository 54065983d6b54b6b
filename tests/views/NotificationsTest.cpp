/*
 * Pins what the poster and reader sides of the notifications must agree on: the literal strings
 * used as names and dictionary keys, and the readers that pull a typed value out of the user info.
 * Nothing is posted; note() wraps a dictionary in a notification that goes straight to a reader.
 * Absent or ill-typed values must come back as empty, false or null. Good values are built by the
 * poster helpers, so a key or stored type that differs between the two sides breaks the round
 * trip.
 */
#include "sdk/Util/Notifications.h"

#include "platform/ui/ErrorTextField.h"
#include "sdk/Engine/PaymentForm/Rule/VemoMaxLengthRule.h"
#include "sdk/Engine/PaymentForm/Rule/VemoMinLengthRule.h"

#include <gtest/gtest.h>

namespace vemo {
namespace {

// The notifications built here share one name and a null sender, so a reader that began to insist
// on another name or on a sender would fail the good-value cases.
plat::Notification note(std::optional<plat::Dict> info) {
    return plat::Notification{NotificationName::DidNextFocusRequired, nullptr, std::move(info)};
}

TEST(NotificationsTest, NamesAndKeysAreFixedStrings) {
    // The strings are spelled out as literals, so editing a constant fails here even when posters
    // and readers still agree with each other. The comparison is case-sensitive: the capital K of
    // KNotificationChangeInRenderValue is part of the value.
    const std::pair<std::string, std::string> cases[] = {
        {NotificationName::DidPanValidationRulesShouldBeUpdated, "kNotificationUpdatePANValidationRules"},
        {NotificationName::DidPaymentFormValidationRequired, "KNotificationChangeInRenderValue"},
        {NotificationName::DidHideKeyboardRequired, "kNotificationHideKeyboardRequired"},
        {NotificationName::DidNextFocusRequired, "kNotificationNextFocusRequired"},
        {NotificationName::DidChangeAutoFocusCapabilityRequired, "kNotificationChangeAutoFocusCapability"},
        {NotificationName::DidInstallmentSelected, "kNotificationInstallmentSelected"},
        {NotificationName::DidScanCardSelected, "kNotificationScanCardSelected"},
        {NotificationName::DidSetLayoutNeeded, "kNotificationLayoutNeeded"},
        {NotificationName::DidCardNumberEdited, "kNotificationCardNumberEdited"},
        {kValidationListKey, "kValidationListKey"},
        {kIsPaymentInProcessKey, "kIsPaymentInProcessKey"},
        {kRenderTagValue, "kRenderTagValue"},
        {kIsAutoFocusEnabled, "kIsAutoFocusEnabled"},
        {kActiveField, "kActiveField"},
        {kAssociatedBrandKey, "kAssociatedBrandKey"},
    };
    for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
}

// Each reader with no user info, an empty one, a value of the wrong kind, and a good value.
TEST(NotificationsTest, ReadersFallBackOnMissingOrIllTypedValues) {
    auto field = plat::ui::ErrorTextField::make();
    auto plainField = plat::ui::TextField::make();
    auto otherObject = plat::ui::View::make();
    // The two entries stop a reader at different points: with nullopt there is no dictionary to
    // search, with the empty Dict the search finds no key.
    const std::vector<std::optional<plat::Dict>> noValue = {std::nullopt, plat::Dict{}};

    for (const auto& info : noValue) {
        // A missing value and a stored false look the same to callers of this reader, since
        // paymentInProcessInfo(false) must also test false below.
        EXPECT_FALSE(readIsPaymentInProcess(note(info)));
        EXPECT_FALSE(readRenderTag(note(info)));
        EXPECT_FALSE(readIsAutoFocusEnabled(note(info)));
        EXPECT_EQ(readActiveField(note(info)), nullptr);
        EXPECT_FALSE(readAssociatedBrand(note(info)));
        EXPECT_FALSE(readValidationList(note(info)));
    }

    // Wrong kinds.
    EXPECT_FALSE(readIsPaymentInProcess(note(plat::Dict{{kIsPaymentInProcessKey, 1}})));
    EXPECT_FALSE(readIsPaymentInProcess(note(plat::Dict{{kIsPaymentInProcessKey, "true"}})));
    EXPECT_FALSE(readRenderTag(note(plat::Dict{{kRenderTagValue, "302"}})));
    EXPECT_FALSE(readRenderTag(note(plat::Dict{{kRenderTagValue, true}})));
    EXPECT_FALSE(readRenderTag(note(plat::Dict{{kRenderTagValue, 302.0}})));
    // The kind is right but the value is 1,099,511,627,776, beyond a 32-bit int. A plain cast
    // would keep the low 32 bits, all zero here, and pass off 0 as a real tag.
    EXPECT_FALSE(readRenderTag(note(plat::Dict{{kRenderTagValue, 1LL << 40}}))) << "does not fit an int";
    EXPECT_FALSE(readIsAutoFocusEnabled(note(plat::Dict{{kIsAutoFocusEnabled, 0}})));
    // The stored object is a view but not a text field, so a reader that cast without checking the
    // type would return a bad pointer.
    EXPECT_EQ(readActiveField(note(plat::Dict{{kActiveField, otherObject}})), nullptr);
    EXPECT_EQ(readActiveField(note(plat::Dict{{kActiveField, "field"}})), nullptr);
    EXPECT_FALSE(readAssociatedBrand(note(plat::Dict{{kAssociatedBrandKey, 3}})));
    EXPECT_FALSE(readValidationList(note(plat::Dict{{kValidationListKey, "rules"}})));
    EXPECT_FALSE(readValidationList(note(plat::Dict{{kValidationListKey, plat::Array{plat::Any(otherObject)}}})))
        << "one element that is not a rule spoils the list";

    // Good values, built by the poster helpers.
    EXPECT_TRUE(readIsPaymentInProcess(note(paymentInProcessInfo(true))));
    EXPECT_FALSE(readIsPaymentInProcess(note(paymentInProcessInfo(false))));
    EXPECT_EQ(readRenderTag(note(renderTagInfo(302))), 302);
    EXPECT_EQ(readIsAutoFocusEnabled(note(autoFocusInfo(false))), false);
    EXPECT_EQ(readActiveField(note(autoFocusInfo(true))), nullptr) << "only begin-editing carries the field";
    EXPECT_EQ(readActiveField(note(autoFocusInfo(false, field))), field);
    // A plain TextField is accepted as well as an ErrorTextField, so the reader must not narrow to
    // the derived type.
    EXPECT_EQ(readActiveField(note(autoFocusInfo(false, plainField))), plainField);
    EXPECT_EQ(readAssociatedBrand(note(associatedBrandInfo("VISA"))), "VISA");
    EXPECT_EQ(readAssociatedBrand(note(associatedBrandInfo(""))), "");

    std::vector<plat::Ref<BaseRule>> rules = {std::make_shared<VemoMinLengthRule>(13, "bad"),
                                              std::make_shared<VemoMaxLengthRule>(16, "bad")};
    auto list = readValidationList(note(validationListInfo(rules)));
    ASSERT_TRUE(list);
    // Comparing shared pointers compares addresses, so a reader that copied the rules would fail
    // even with equal limits and messages.
    EXPECT_EQ(*list, rules) << "the same rule objects, in order";
    // An empty list is a value of its own: the optional is set and holds no rules, unlike the
    // missing list above, which gives an empty optional.
    auto empty = readValidationList(note(validationListInfo({})));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

}  // namespace
}  // namespace vemo
