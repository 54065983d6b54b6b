/*
 * Refills the form's payment data from a card scan, in one pass over the chosen definition's
 * fields.
 */
#include "sdk/Engine/PaymentForm/Generator/ScanPaymentData.h"

#include "sdk/Manager/DNA/DNAParserConstant.h"

namespace vemo {

void ScanPaymentData::apply(Payment& formData, const Card& card, const ScanData& scan, const std::string& brandName) {
    formData.clearPaymentData();
    auto& values = formData.paymentInfoDict;
    for (const auto& field : card.fieldList) {
        if (!field) continue;
        if (field->fieldName == DNAParserConstant::kFieldPanKey) {
            values[field->fieldName] = scan.recognizedNumber.value_or("");
        } else if (field->fieldName == DNAParserConstant::kFieldCardHolderName) {
            values[field->fieldName] = scan.recognizedHolderName.value_or("");
        } else if (field->fieldName == DNAParserConstant::kFieldExpiryDateKey) {
            // The number and the name fall back to an empty string, but the expiry date's key
            // stays absent.
            if (auto expiry = scan.expiryDateValue()) values[field->fieldName] = *expiry;
        }
    }
    // Written outside the loop, so it does not depend on the definition's fields.
    values[DNAParserConstant::kBrand] = brandName;
}

}  // namespace vemo
