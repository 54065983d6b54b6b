#pragma once
// What a failed payment request becomes.
//  - `endsPayment`: the codes that close the form and reach the app's error callback: those the
//    error-code table marks so (sdk/Client/ErrorCodes.h; exact, case-sensitive comparison) and any
//    code beginning with "INT_". Every other code stays on the form, unless
//    the error comes with the server's double-submit answer ("PSP_113"): the server then holds a
//    payment of this form whose outcome the library never heard, a new try could only be refused,
//    and the app has to ask its own server for the payment's status.
//  - `composeMessage`: the banner text of an error that stays on the form: the error table's text
//    of "kError_<code>" + " (<code>)\n" + the retry text; without a text in the table (or a text
//    that itself holds "kError_") a level-2 event is sent and the error's own message is used
//    instead (message + " (<code>)\n" + retry, message + "\n" + retry for an empty code), or ""
//    for an empty message (the screen then shows its general error text).
// Stateless; any thread (the error table is read through LanguageUtil).

#include "platform/foundation/Any.h"

#include <vemo/VemoError.h>

#include <optional>
#include <string>
#include <string_view>

namespace vemo {

class PaymentOutcome {
public:
    static constexpr std::string_view kIntErrorPrefix = "INT_";
    static constexpr std::string_view kErrorKeyPrefix = "kError_";

    static bool endsPayment(const std::string& errorCode);
    // `answer`: the server answer the error came with, if any.
    static bool endsPayment(const VemoError& error, const std::optional<plat::Any>& answer);
    static bool isInternalError(const std::string& errorCode);

    // `logger` names the reporting generator in the missing-text event.
    static std::string composeMessage(const VemoError& error, const std::string& logger);
};

}  // namespace vemo
