/*
 * Builds a ready-filled payment for a test card, with an expiry date worked out from the clock so
 * that it does not run out.
 */
#include "sdk/Engine/PaymentForm/Generator/TestPaymentData.h"

#include "platform/foundation/Calendar.h"
#include "platform/foundation/Clock.h"
#include "sdk/Manager/DNA/DNAParserConstant.h"

namespace vemo {

std::string TestPaymentData::expiryDate() {
    const plat::Calendar calendar = plat::Calendar::gregorian();
    // Read once for both parts, so the month and the year cannot fall on different sides of a new
    // year.
    const double now = plat::clock().now();
    const int month = calendar.month(now);
    const int year = calendar.year(now) + 1;
    // March 2030 gives "03/2031" and October 2030 gives "10/2031"; only months up to 9 need the
    // zero.
    return (month > 9 ? "" : "0") + std::to_string(month) + "/" + std::to_string(year);
}

plat::Ref<Payment> TestPaymentData::make(bool isAmexCard) {
    auto payment = std::make_shared<Payment>();
    auto& values = payment->paymentInfoDict;
    values[DNAParserConstant::kFielSecurityCodeKey] = isAmexCard ? "1234" : "123";
    values[DNAParserConstant::kFieldExpiryDateKey] = expiryDate();
    values[DNAParserConstant::kFieldCardHolderMail] = kTestCardHolderMail;
    values[DNAParserConstant::kFieldCardHolderName] = kTestCardHolderName;
    values[DNAParserConstant::kFieldIdentityDocumentType] = "PS";
    values[DNAParserConstant::kFieldIdentityDocumentNumber] = "12345678";
    values[DNAParserConstant::kFieldInstallmentNumber] = "1";
    return payment;
}

}  // namespace vemo
