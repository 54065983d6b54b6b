#pragma once
// The fixed values the test autofill puts into a card form for a chosen test card: security code
// "1234" for the AMEX card definition ("123" otherwise), expiry date this month next year
// ("MM/YYYY" in the Gregorian calendar, whatever calendar the user's locale names), a placeholder
// holder name and e-mail, identity document "PS" / "12345678" and installment "1", on top of the
// initial {"brand": "DEFAULT"} of a new `Payment`.
// Stateless; reads the clock and the time zone; any thread.

#include "platform/foundation/Object.h"
#include "sdk/Model/Payment.h"

#include <string>

namespace vemo {

class TestPaymentData {
public:
    static constexpr const char* kTestCardHolderName = "Marie Martin";
    static constexpr const char* kTestCardHolderMail = "marie.martin@example.com";

    static plat::Ref<Payment> make(bool isAmexCard);
    // "MM/YYYY": the current month, one year ahead.
    static std::string expiryDate();
};

}  // namespace vemo
