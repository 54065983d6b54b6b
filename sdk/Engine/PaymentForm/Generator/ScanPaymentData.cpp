#include "sdk/Engine/PaymentForm/Generator/ScanPaymentData.h"

#include "sdk/Manager/DNA/DNAParserConstant.h"

namespace vemo {

std::optional<std::string> ScanPaymentData::expiryDate(const std::string& month, const std::string& year) {
    if (month.empty() || year.empty()) return std::nullopt;
    if (year.size() == 2) return month + "/20" + year;
    if (year.size() == 4) return month + "/" + year;
    return std::nullopt;
}

void ScanPaymentData::apply(Payment& formData, const Card& card, const Scan& scan, const std::string& brandName) {
    formData.clearPaymentData();
    auto& values = formData.paymentInfoDict;
    for (const auto& field : card.fieldList) {
        if (!field) continue;
        if (field->fieldName == DNAParserConstant::kFieldPanKey) {
            values[field->fieldName] = scan.number;
        } else if (field->fieldName == DNAParserConstant::kFieldCardHolderName) {
            values[field->fieldName] = scan.holderName;
        } else if (field->fieldName == DNAParserConstant::kFieldExpiryDateKey) {
            if (auto expiry = expiryDate(scan.expiryMonth, scan.expiryYear)) values[field->fieldName] = *expiry;
        }
    }
    values[DNAParserConstant::kBrand] = brandName;
}

}  // namespace vemo
