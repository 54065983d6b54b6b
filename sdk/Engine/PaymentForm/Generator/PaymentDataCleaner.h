#pragma once
// The payment data a pay tap sends: the form's own values reduced to what the user can see.
//  - a saved-card form (its data holds "paymentMethodToken") sends the form's own object, unchanged;
//  - a card form sends a copy holding "pan", "brand" and the values of the fields that have a
//    renderer on screen (exact, case-sensitive names); everything else (values of a brand shown
//    earlier, hidden fields, values put in by a scan or the test autofill) stays behind.
// The form's own data is never changed here, so a failed payment keeps every entered value.
// Stateless; main queue (the form's `Payment` has no lock).

#include "platform/foundation/Object.h"
#include "sdk/Model/Payment.h"

#include <string>
#include <string_view>
#include <vector>

namespace vemo {

class PaymentDataCleaner {
public:
    // The key under which the saved-card generator stores the saved card's token.
    static constexpr std::string_view kPaymentMethodToken = "paymentMethodToken";

    // Null when `formData` is null.
    static plat::Ref<Payment> clean(const plat::Ref<Payment>& formData,
                                    const std::vector<std::string>& fieldNamesOnScreen);
};

}  // namespace vemo
