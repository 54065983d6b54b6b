#include "sdk/VemoInternal.h"

namespace vemo {

const FrontEnd& frontEnd() {
    static const FrontEnd calls{&startPayment, &isPaymentInProcess, &endPayment, &LoopbackTestServer::current};
    return calls;
}

}  // namespace vemo
