/*
 * Returns a reference to one constant table of function pointers, valid until the program ends.
 */
#include "sdk/VemoInternal.h"

namespace vemo {

const FrontEnd& frontEnd() {
    static constexpr FrontEnd calls{&startPayment, &isPaymentInProcess, &endPayment, &paymentEndingError,
                                    &LoopbackTestServer::current};
    return calls;
}

}  // namespace vemo
