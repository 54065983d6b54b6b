#pragma once
// The form generator's report of the user's cancellation, received by the engine handler, which then
// shows the payment-method selector again or ends the payment with MOB_009. Held weakly by the
// generator; called on the main thread.

namespace vemo {

class PaymentFormGeneratorDelegate {
public:
    virtual ~PaymentFormGeneratorDelegate() = default;
    virtual void didPaymentCancelSelected() = 0;
};

}  // namespace vemo
