#pragma once
// What the payment form screen reports to its owner, the form generator: the user's actions (pay,
// quit, test card), the 3-D Secure page's two results and a completed card scan. The screen holds
// its delegate weakly and calls it on the main thread; the generator may drop the screen from
// inside any of these calls.

#include "platform/foundation/Any.h"
#include "platform/foundation/Object.h"

#include <string>

namespace vemo {

class ScanData;

class PaymentFormDelegate {
public:
    virtual ~PaymentFormDelegate() = default;

    // The pay button was tapped (the screen has already taken its overlays and the keyboard down).
    virtual void didExecutePaymentSelected() = 0;
    // The quit button closed the form (the screen is being dismissed).
    virtual void didCancelPaymentSelected() = 0;
    // The test-card button was tapped.
    virtual void didTestCardFormSelected() = 0;
    // The 3-D Secure page's success message: its body, the result the payment server expects back
    // (a dictionary for a well-formed page; any other kind is passed on as it came).
    virtual void didAuthenticationRequired(const plat::Any& body) = 0;
    // The 3-D Secure page's error message: its body when it is a string, else "".
    virtual void didAuthenticationLibraryError(const std::string& message) = 0;
    // A completed card scan, passed on unchanged.
    virtual void didCardRecognizedByScan(const plat::Ref<ScanData>& data) = 0;
};

}  // namespace vemo
