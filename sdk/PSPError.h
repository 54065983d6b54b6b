#pragma once
// Payment-server error codes the library knows by name, each a row of the table of codes
// (sdk/Client/ErrorCodes.h). Compile-time constants, any thread.

#include <string_view>

namespace vemo {

struct PSPError {
    // A payment answer with this code leaves the form open and puts the field named in the detail
    // message in error.
    static constexpr std::string_view kBadParameter = "PSP_002";
    // A web-service error with this code reaches the app as "MOB_008", except in answer to a
    // re-send after an attempt whose answer was lost (VADClient): the payment is then taken.
    static constexpr std::string_view kDoubleSubmit = "PSP_113";
    // The card is not supported: named only, the library has no reaction of its own (the code
    // reaches the form or the app with its text, as any other).
    static constexpr std::string_view kNotSupportedCard = "PSP_610";
    // A web-service error with this code reaches the app as "MOB_008".
    static constexpr std::string_view kMaxTries = "PSP_099";
    // The payment ends: the form closes and the error reaches the app.
    static constexpr std::string_view KPaymentFormExpired = "PSP_108";
};

}  // namespace vemo
