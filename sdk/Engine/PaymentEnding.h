#pragma once
// How the app hears of a payment's end when the server may hold the payment: an attempt was out
// when the payment ended, or an earlier attempt of it (or of an earlier payment of the same
// formToken, VADConfig::unansweredFailure) may have reached the server without a usable answer.
// The payer's close ("MOB_009"), a time-out ("MOB_010"), the loss of the payment's window or
// display ("MOB_999" with its detail), an error of the 3-D Secure page: the error keeps its code
// and message, becomes technical, and carries what came before so that the app asks its own server
// for the payment's status:
//  - an error without a detail gets the earlier failure's code and message as its detail code and
//    message ("MOB_009" "Payment cancelled", detail "MOB_007" "Invalid response of Vemo Rest API"),
//    or, with no earlier failure but an attempt out, "REQUEST_PENDING" (vemo/vemo_detail.h);
//  - an error with a detail keeps its detail code, and its detail message gets
//    " (<code>: <message>)" of the earlier failure (or of "REQUEST_PENDING") appended.
// An end that comes with a server answer (the server decided: a refusal, a double submit, an
// expired form) and the end that is itself the earlier failure ("MOB_005" after five cut-off
// answers) stay as they are, and so does every end of a payment the server cannot hold.
// Pure function; any thread.

#include <vemo/VemoError.h>

#include "sdk/Client/Core/VADConfig.h"

namespace vemo {

class PaymentEnding {
public:
    PaymentEnding() = delete;

    // `withAnswer`: the end comes with the server's answer.
    static VemoError reported(const VemoError& ending, bool withAnswer, const VADConfig::Sending& sending);
};

}  // namespace vemo
