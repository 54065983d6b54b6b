/*
 * Compares each accessibility identifier with its literal text, then checks that no two of them
 * are equal, so that a lookup by identifier cannot match two different kinds of element.
 */
#include "sdk/Util/AccessibilityIdentifiersConstant.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace vemo {
namespace {

// The identifiers are looked up by host applications' interface tests: exact texts, spaces and
// capitals included.
TEST(AccessibilityIdentifiersTest, ExactTexts) {
    using A = AccessibilityIdentifiersConstant;
    // Two entries are built by calls: brandButtonId appends the brand to the btnBrandId text, and
    // expiryYearRowId puts the year after a fixed phrase.
    const std::pair<std::string, std::string> cases[] = {
        {A::paymentFormId, "paymentFormId"},
        {A::testCardsBtn, "testCards Button"},
        {A::lbWorkModeId, "lbWorkModeId"},
        {A::shopNameField, "shopName Field"},
        {A::orderIdField, "OrderId Field"},
        {A::cardNumberField, "Card Number Field"},
        {A::cvvField, "CVV Field"},
        {A::amountField, "Amount Field"},
        {A::payBtn, "Payment Button"},
        {A::btnQuitPaymentId, "btnQuitPaymentId"},
        {A::authentication3DSViewId, "authentication3DSViewId"},
        {A::cardTestFormId, "cardTestFormId"},
        {A::brandsLogoViewId, "brandsLogoViewId"},
        {A::btnBrandId, "btnBrandId"},
        {A::btnCardScanId, "btnCardScanId"},
        {A::imgActiveCardLogoId, "imgActiveCardLogoId"},
        {A::btnCloseHelperViewId, "btnCloseHelperViewId"},
        {A::cvvHelperViewId, "cvvHelperViewId"},
        {A::brandChoixHelperViewId, "brandChoixHelperViewId"},
        {A::paymentSelectorViewId, "paymentSelectorViewId"},
        {A::brandButtonId("AMEX"), "btnBrandIdAMEX"},
        {A::expiryYearRowId("2030"), "Expiration Date Year 2030"},
        {A::dropDownId, "drop_down"},
    };
    // Collects the actual texts. A set drops duplicates, so if two constants shared one text its
    // size would fall below the number of cases, even where both had been written that way in the
    // table.
    std::set<std::string> distinct;
    for (const auto& [actual, expected] : cases) {
        EXPECT_EQ(actual, expected);
        distinct.insert(actual);
    }
    EXPECT_EQ(distinct.size(), std::size(cases));
}

}  // namespace
}  // namespace vemo
