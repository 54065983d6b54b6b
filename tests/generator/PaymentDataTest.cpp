// Payment data of a pay tap (cleaning), of the test autofill and of a card scan.
#include "platform/testing/TestEnv.h"
#include "sdk/Engine/PaymentForm/Generator/PaymentDataCleaner.h"
#include "sdk/Engine/PaymentForm/Generator/ScanPaymentData.h"
#include "sdk/Engine/PaymentForm/Generator/TestPaymentData.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace vemo {
namespace {

using Values = std::map<std::string, std::string>;

// Covers three ways of filling or reducing the values of a payment: cleaning them before sending,
// making test values, and applying a card scan. Each case builds its input, runs one function and
// compares the whole map, so a value left behind fails as surely as a missing one. This helper
// wraps a map in a Payment for the cleaning and scan cases. The expiry cases also depend on the
// clock and the locale of the test environment.
plat::Ref<Payment> payment(Values values) {
    auto p = std::make_shared<Payment>();
    p->paymentInfoDict = std::move(values);
    return p;
}

TEST(PaymentDataCleaner, KeepsCardNumberBrandAndFieldsOnScreenOnly) {
    // The form holds both "expiryDate" and "ExpiryDate" with different values, so a match that
    // ignored case would show up in the result.
    const Values form = {{"pan", "4970100000000003"}, {"brand", "VISA"},         {"expiryDate", "12/2030"},
                         {"securityCode", "123"},     {"ExpiryDate", "01/2031"}, {"cardHolderName", "A B"},
                         {"doRegister", "true"}};
    struct Case {
        const char* name;
        std::vector<std::string> onScreen;
        Values sent;
    };
    // The card number and brand are sent even with no field on screen. With only expiryDate shown,
    // the security code typed earlier is dropped, and 12/2030 is sent rather than the 01/2031 of
    // the other spelling.
    const std::vector<Case> cases = {
        {"no renderer", {}, {{"pan", "4970100000000003"}, {"brand", "VISA"}}},
        {"expiry shown, security code gone",
         {"expiryDate"},
         {{"pan", "4970100000000003"}, {"brand", "VISA"}, {"expiryDate", "12/2030"}}},
        {"name differing in case is not sent",
         {"expirydate", "EXPIRYDATE"},
         {{"pan", "4970100000000003"}, {"brand", "VISA"}}},
        {"every field shown",
         {"expiryDate", "securityCode", "cardHolderName", "doRegister"},
         {{"pan", "4970100000000003"},
          {"brand", "VISA"},
          {"expiryDate", "12/2030"},
          {"securityCode", "123"},
          {"cardHolderName", "A B"},
          {"doRegister", "true"}}},
    };
    for (const auto& c : cases) {
        auto formData = payment(form);
        auto sent = PaymentDataCleaner::clean(formData, c.onScreen);
        ASSERT_TRUE(sent) << c.name;
        // Cleaning must work on a copy: the form stays usable after the tap and its values may be
        // needed again.
        EXPECT_NE(sent.get(), formData.get()) << c.name;
        EXPECT_EQ(sent->paymentInfoDict, c.sent) << c.name;
        EXPECT_EQ(formData->paymentInfoDict, form) << c.name << ": the form keeps every value";
    }
}

TEST(PaymentDataCleaner, SavedCardSendsTheFormsOwnObject) {
    // The paymentMethodToken key is what selects this path. Nothing is filtered then, not even the
    // unknown "x" with an empty list of fields on screen.
    const Values form = {{"paymentMethodToken", "tok-1"}, {"brand", "VISA"}, {"securityCode", "123"}, {"x", "y"}};
    auto formData = payment(form);
    auto sent = PaymentDataCleaner::clean(formData, {});
    EXPECT_EQ(sent.get(), formData.get());
    EXPECT_EQ(sent->paymentInfoDict, form);
    // A null payment gives null back.
    EXPECT_EQ(PaymentDataCleaner::clean(nullptr, {"pan"}), nullptr);
}

TEST(TestPaymentData, ExpiryIsThisMonthNextYearAndAmexGetsFourDigits) {
    struct Case {
        plat::Date now;  // UTC
        const char* expiry;
    };
    // The cases sit on the edges of a month and a year. The last second of 2026 still gives
    // 12/2027, and the first second of that year gives 01/2027: same month, year plus one, month
    // padded to two digits.
    const std::vector<Case> cases = {
        {1767225600.0, "01/2027"},  // 2026-01-01 00:00
        {1790812800.0, "10/2027"},  // 2026-10-01 00:00
        {1798761599.0, "12/2027"},  // 2026-12-31 23:59:59
    };
    for (const auto& c : cases) {
        plat::TestEnv::Options options;
        options.start = c.now;
        // The environment sets the clock for this case and must be alive while expiryDate() reads
        // it.
        plat::TestEnv env(options);
        EXPECT_EQ(TestPaymentData::expiryDate(), c.expiry) << c.now;
    }
    plat::TestEnv env;
    auto amex = TestPaymentData::make(true);
    auto other = TestPaymentData::make(false);
    EXPECT_EQ(amex->paymentInfoDict.at("securityCode"), "1234");
    EXPECT_EQ(other->paymentInfoDict.at("securityCode"), "123");
    EXPECT_EQ(other->paymentInfoDict.at("brand"), "DEFAULT");
    EXPECT_EQ(other->paymentInfoDict.at("identityDocumentType"), "PS");
    EXPECT_EQ(other->paymentInfoDict.at("installmentNumber"), "1");
    // Counting the entries catches an added value that the checks by name would miss.
    EXPECT_EQ(other->paymentInfoDict.size(), 8u);
}

TEST(TestPaymentData, GregorianYearWhateverTheUsersCalendar) {
    plat::TestEnv env;
    // In this calendar years are counted by era, so a year formatted with the user's calendar
    // would not read 2027.
    env.locale().setCalendarIdentifier("japanese");
    EXPECT_EQ(TestPaymentData::expiryDate(), "01/2027");
}

TEST(ScanPaymentData, ReplacesTypedValuesByTheScanForTheCardsFields) {
    auto field = [](const char* name) {
        return std::make_shared<Field>(name, Field::getFieldTypeByName(name), false, false, false, true, std::nullopt,
                                       std::nullopt, std::vector<plat::Ref<BaseRule>>{});
    };
    // The two cards differ only in cardHolderName, which decides whether the scanned name is
    // written.
    Card withName("VISA", {field("pan"), field("expiryDate"), field("securityCode"), field("cardHolderName")});
    Card withoutName("DEFAULT", {field("pan"), field("expiryDate"), field("securityCode")});
    ScanData scan;
    scan.recognizedNumber = "4970100000000003";
    scan.recognizedHolderName = "JEAN DUPONT";
    scan.recognizedExpireDateMonth = "07";
    scan.recognizedExpireDateYear = "27";

    // Each typed value is stale on purpose. The number, brand and expiry date are replaced, and
    // the security code disappears because the scan has none. Month "07" and year "27" become
    // "07/2027".
    auto formData = payment({{"pan", "4"}, {"brand", ""}, {"securityCode", "999"}, {"expiryDate", "01/2030"}});
    ScanPaymentData::apply(*formData, withName, scan, "VISA");
    EXPECT_EQ(formData->paymentInfoDict, (Values{{"pan", "4970100000000003"},
                                                 {"brand", "VISA"},
                                                 {"expiryDate", "07/2027"},
                                                 {"cardHolderName", "JEAN DUPONT"}}));

    // With the year missing, no expiry date can be built and the typed one is removed rather than
    // kept beside a new number. The scan still carries a holder name, but it is not written
    // because this card has no such field.
    auto noYear = payment({{"expiryDate", "01/2030"}});
    scan.recognizedExpireDateYear.reset();
    ScanPaymentData::apply(*noYear, withoutName, scan, "DEFAULT");
    EXPECT_EQ(noYear->paymentInfoDict, (Values{{"pan", "4970100000000003"}, {"brand", "DEFAULT"}}));
}

}  // namespace
}  // namespace vemo
