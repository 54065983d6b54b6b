#pragma once
// The entry class's payment calls as the library's own front ends use them (the GTK presentation):
// they need to know which payment a call started and to end it when its window goes away. The GTK
// presentation is a shared object of its own, so these calls leave the library (VEMO_EXPORT).

#include <cstdint>
#include <string>

#include <vemo/Vemo.h>
#include <vemo/VemoExport.h>

#include "platform/foundation/Object.h"
#include "platform/ui/ViewController.h"

namespace vemo {

// `Vemo::process`, returning the number of the payment it started; 0 when it refused the call
// without a word (a payment is in process) or ended the payment at once (no main loop: `onError`
// has been called). Throws what `Vemo::process` throws.
VEMO_EXPORT std::uint64_t startPayment(plat::Ref<plat::ui::ViewController> viewController,
                                       const std::string& createPaymentAnswer, Vemo::SuccessCallback onSuccess,
                                       Vemo::ErrorCallback onError);

// Whether a payment is in process (a new `process` call would be refused without a word). Any thread.
VEMO_EXPORT bool isPaymentInProcess();

// Ends payment number `payment` with `error` when its outcome is still owed: its screens are
// dismissed and its error callback is called once. Main thread.
VEMO_EXPORT void endPayment(std::uint64_t payment, const VemoError& error);

}  // namespace vemo
