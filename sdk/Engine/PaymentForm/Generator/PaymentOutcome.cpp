/*
 * Decides whether a failed payment is over and words the message for one that is not. An error is
 * final by its code, by the internal prefix, or by an answer that marks a double submission.
 */
#include "sdk/Engine/PaymentForm/Generator/PaymentOutcome.h"

#include "sdk/Client/ErrorCodes.h"
#include "sdk/Client/VADClient.h"
#include "sdk/Resources/Internationalization/Localizable.h"
#include "sdk/Util/ErrorTracker.h"
#include "sdk/Util/EventRedaction.h"
#include "sdk/Util/LanguageUtil.h"

namespace vemo {

// Searching backwards from position 0 can match only at the start, so a code with the prefix
// further in is not internal.
bool PaymentOutcome::isInternalError(const std::string& errorCode) { return errorCode.rfind(kIntErrorPrefix, 0) == 0; }

bool PaymentOutcome::endsPayment(const std::string& errorCode) {
    return ErrorCodes::endsPayment(errorCode) || isInternalError(errorCode);
}

bool PaymentOutcome::endsPayment(const VemoError& error, const std::optional<plat::Any>& answer) {
    if (endsPayment(error.errorCode())) return true;
    return VADClient::isDoubleSubmitAnswer(answer);
}

std::string PaymentOutcome::composeMessage(const VemoError& error, const std::string& logger) {
    const std::string& code = error.errorCode();
    const std::string text = LanguageUtil::getLocalizedErrorStringForKey(std::string(kErrorKeyPrefix) + code);
    // A key without translation is recognised by its prefix still being in the text. Otherwise
    // code "X_1" with text "Refused" gives "Refused (X_1)", then the retry line.
    if (text.find(kErrorKeyPrefix) == std::string::npos) return text + " (" + code + ")\n" + kLangRetryMsgText();

    ErrorTracker::send(logger, "Not error message found for error " + code + " in translation files", 2,
                       {{"Original error message", EventRedaction::foreignText(error.errorMessage())}});
    // With no text from either source the message is empty, without even the retry line.
    if (error.errorMessage().empty()) return "";
    if (code.empty()) return error.errorMessage() + "\n" + kLangRetryMsgText();
    return error.errorMessage() + " (" + code + ")\n" + kLangRetryMsgText();
}

}  // namespace vemo
