#include "sdk/VemoInternal.h"

namespace vemo {

const FrontEnd& frontEnd() {
    static const FrontEnd calls{&startPayment, &isPaymentInProcess, &endPayment, &paymentEndingError,
                                &LoopbackTestServer::current};
    return calls;
}

}  // namespace vemo
