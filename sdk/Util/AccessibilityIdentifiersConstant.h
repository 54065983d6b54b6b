#pragma once
// The fixed accessibility identifiers of the library's screens, exactly as automated interface
// tests of a host application look them up (spaces and capitals are part of the text). Some
// elements carry identifiers made from data instead: a renderer's text field its DNA field name,
// a test-card brand button "btnBrandId" + brand name (`brandButtonId`), an expiry-picker year row
// "Expiration Date Year " + year (`expiryYearRowId`), a category tile its category name, the
// drop-down list "drop_down" and its rows their localisation keys.
// Constants; any thread.

#include <string>
#include <string_view>

namespace vemo {

struct AccessibilityIdentifiersConstant {
    static constexpr const char* paymentFormId = "paymentFormId";
    static constexpr const char* testCardsBtn = "testCards Button";
    static constexpr const char* lbWorkModeId = "lbWorkModeId";
    static constexpr const char* shopNameField = "shopName Field";
    static constexpr const char* orderIdField = "OrderId Field";
    static constexpr const char* cardNumberField = "Card Number Field";
    static constexpr const char* cvvField = "CVV Field";
    static constexpr const char* amountField = "Amount Field";
    static constexpr const char* payBtn = "Payment Button";
    static constexpr const char* btnQuitPaymentId = "btnQuitPaymentId";
    static constexpr const char* authentication3DSViewId = "authentication3DSViewId";
    static constexpr const char* cardTestFormId = "cardTestFormId";
    static constexpr const char* brandsLogoViewId = "brandsLogoViewId";
    static constexpr const char* btnBrandId = "btnBrandId";
    static constexpr const char* btnCardScanId = "btnCardScanId";
    static constexpr const char* imgActiveCardLogoId = "imgActiveCardLogoId";
    static constexpr const char* btnCloseHelperViewId = "btnCloseHelperViewId";
    static constexpr const char* cvvHelperViewId = "cvvHelperViewId";
    static constexpr const char* brandChoixHelperViewId = "brandChoixHelperViewId";
    static constexpr const char* paymentSelectorViewId = "paymentSelectorViewId";

    // Data-made identifiers.
    static constexpr const char* expiryYearRowPrefix = "Expiration Date Year ";
    static constexpr const char* dropDownId = "drop_down";
    static std::string brandButtonId(std::string_view brandName) {
        return std::string(btnBrandId) + std::string(brandName);
    }
    static std::string expiryYearRowId(std::string_view year) {
        return std::string(expiryYearRowPrefix) + std::string(year);
    }
};

}  // namespace vemo
