#pragma once
// What a failed payment request becomes.
//  - `endsPayment`: the codes that close the form and reach the app's error callback, tested in
//    this order with exact, case-sensitive comparison: MOB_008, MOB_009, MOB_999, MOB_010, PSP_108,
//    MOB_005, any code beginning with "INT_", MOB_012. Every other code stays on the form.
//  - `composeMessage`: the banner text of an error that stays on the form: the error table's text
//    of "kError_<code>" + " (<code>)\n" + the retry text; without a text in the table (or a text
//    that itself holds "kError_") a level-2 event is sent and the error's own message is used
//    instead (message + " (<code>)\n" + retry, message + "\n" + retry for an empty code), or ""
//    for an empty message (the screen then shows its general error text).
// Stateless; any thread (the error table is read through LanguageUtil).

#include <vemo/VemoError.h>

#include <string>
#include <string_view>

namespace vemo {

class PaymentOutcome {
public:
    static constexpr std::string_view kIntErrorPrefix = "INT_";
    static constexpr std::string_view kErrorKeyPrefix = "kError_";

    static bool endsPayment(const std::string& errorCode);
    static bool isInternalError(const std::string& errorCode);

    // `logger` names the reporting generator in the missing-text event.
    static std::string composeMessage(const VemoError& error, const std::string& logger);
};

}  // namespace vemo
