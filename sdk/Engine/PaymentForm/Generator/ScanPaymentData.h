#pragma once
// What a card scan puts into the form's payment data before the number is typed: every entry but
// "pan" and "brand" is removed (values typed earlier included), then, for the fields the chosen card
// definition has, "pan" gets the number, "cardHolderName" the holder name (an empty one too) and
// "expiryDate" "MM/20YY" from a two-digit year or "MM/YYYY" from a four-digit one (no entry when the
// month or year is empty or the year has another length); "brand" gets the detected brand's name.
// Stateless; main queue (the form's `Payment` has no lock).

#include "sdk/Model/DNA/Card.h"
#include "sdk/Model/Payment.h"

#include <optional>
#include <string>

namespace vemo {

class ScanPaymentData {
public:
    struct Scan {
        std::string number;
        std::string holderName;
        std::string expiryMonth;
        std::string expiryYear;
    };

    // The payment-data form of the scanned expiry, or none.
    static std::optional<std::string> expiryDate(const std::string& month, const std::string& year);
    static void apply(Payment& formData, const Card& card, const Scan& scan, const std::string& brandName);
};

}  // namespace vemo
