#pragma once
// The entry class's payment calls as the library's own front ends use them (the GTK presentation):
// they need to know which payment a call started and to end it when its window goes away, and the
// 3-D Secure page needs the loopback test server in use. Inside the library, and in programs that
// link its static build, these are plain calls (hidden: no shared object exports them). The GTK
// presentation, a shared object of its own, reaches them through `frontEnd()`, the one internal name
// the library exports: a table of these calls, so that no other internal name leaves the library.

#include <cstdint>
#include <optional>
#include <string>

#include <vemo/Vemo.h>
#include <vemo/VemoExport.h>

#include "platform/foundation/Object.h"
#include "platform/ui/ViewController.h"
#include "sdk/Client/Core/LoopbackTestServer.h"

namespace vemo {

// `Vemo::process`, returning the number of the payment it started; 0 when it refused the call
// without a word (a payment is in process) or ended the payment at once (no main loop: `onError`
// has been called). Throws what `Vemo::process` throws.
std::uint64_t startPayment(plat::Ref<plat::ui::ViewController> viewController, const std::string& createPaymentAnswer,
                           Vemo::SuccessCallback onSuccess, Vemo::ErrorCallback onError);

// Whether a payment is in process (a new `process` call would be refused without a word). Any thread.
bool isPaymentInProcess();

// Ends payment number `payment` with `error` when its outcome is still owed: its screens are
// dismissed and its error callback is called once. Main thread.
void endPayment(std::uint64_t payment, const VemoError& error);

// How payment number `payment` would be told it ended with `error`, ending nothing: technical, with
// what came before in the detail, when the server may hold it (sdk/Engine/PaymentEnding.h). For an
// end that cannot go through the main queue (the display is lost). Any thread.
VemoError paymentEndingError(std::uint64_t payment, const VemoError& error);

// The calls above and the loopback test server in use, for front ends in other shared objects.
struct FrontEnd {
    std::uint64_t (*startPayment)(plat::Ref<plat::ui::ViewController> viewController,
                                  const std::string& createPaymentAnswer, Vemo::SuccessCallback onSuccess,
                                  Vemo::ErrorCallback onError);
    bool (*isPaymentInProcess)();
    void (*endPayment)(std::uint64_t payment, const VemoError& error);
    VemoError (*paymentEndingError)(std::uint64_t payment, const VemoError& error);
    std::optional<LoopbackTestServer::Setting> (*loopbackTestServer)();
};
VEMO_EXPORT const FrontEnd& frontEnd();

}  // namespace vemo
