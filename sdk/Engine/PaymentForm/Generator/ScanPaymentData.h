#pragma once
// What a card scan puts into the form's payment data before the number is typed: every entry but
// "pan" and "brand" is removed (values typed earlier included), then, for the fields the chosen card
// definition has, "pan" gets the number, "cardHolderName" the holder name (an empty one when the
// scan read none) and "expiryDate" the scan's `expiryDateValue()` (no entry without one); "brand"
// gets the detected brand's name.
// Stateless; main queue (the form's `Payment` has no lock).

#include "sdk/Model/DNA/Card.h"
#include "sdk/Model/Payment.h"
#include "sdk/ScanData.h"

#include <string>

namespace vemo {

class ScanPaymentData {
public:
    static void apply(Payment& formData, const Card& card, const ScanData& scan, const std::string& brandName);
};

}  // namespace vemo
