/*
 * Settles which error the app finally hears: early returns pass the ending through unchanged,
 * otherwise a copy is marked technical and given the earlier trouble as detail.
 */
#include "sdk/Engine/PaymentEnding.h"

#include <vemo/vemo_detail.h>

#include <string>

namespace vemo {

VemoError PaymentEnding::reported(const VemoError& ending, bool withAnswer, const VADConfig::Sending& sending) {
    if (withAnswer) return ending;
    const auto& earlier = sending.unansweredFailure;
    if (!earlier && !sending.attemptOut) return ending;
    // Only the codes are compared, so a differing message does not matter.
    if (earlier && earlier->errorCode() == ending.errorCode()) return ending;

    // An earlier failure takes precedence over an attempt still out.
    const std::string earlierCode = earlier ? earlier->errorCode() : std::string(VEMO_DETAIL_REQUEST_PENDING);
    const std::string earlierMessage =
        earlier ? earlier->errorMessage() : std::string(VEMO_DETAIL_REQUEST_PENDING_MESSAGE);
    // A copy keeps whether the library raised it.
    VemoError reported = ending;
    reported.setIsTechnicalError(true);
    if (ending.detailErrorCode().empty()) {
        reported.setDetailErrorCode(earlierCode);
        reported.setDetailErrorMessage(earlierMessage);
    } else {
        // For example, "lost" becomes "lost (MOB_007: Invalid response of Vemo Rest API)".
        reported.setDetailErrorMessage(ending.detailErrorMessage() + " (" + earlierCode + ": " + earlierMessage + ")");
    }
    return reported;
}

}  // namespace vemo
