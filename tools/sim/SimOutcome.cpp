/*
 * Named factories that each start from a default SimOutcome and set just the fields their kind
 * needs. The rest keep the defaults of the struct, such as status 200 and "PAID", so `kind` has to
 * be looked at before the other fields mean anything.
 */
#include "tools/sim/SimOutcome.h"

namespace vemo::sim {

// `kind` stays Payment and the status text is taken as given, so other order statuses can be
// produced here too.
SimOutcome SimOutcome::paid(std::string orderStatus, int httpStatus) {
    SimOutcome outcome;
    outcome.orderStatus = std::move(orderStatus);
    outcome.httpStatus = httpStatus;
    return outcome;
}

SimOutcome SimOutcome::refused(std::string errorCode, std::string errorMessage, std::string detailedErrorCode,
                               std::string detailedErrorMessage) {
    SimOutcome outcome;
    // A refusal is still a Payment with HTTP status 200; this status is what makes
    // clientAnswerText write the error texts.
    outcome.orderStatus = "UNPAID";
    outcome.errorCode = std::move(errorCode);
    outcome.errorMessage = std::move(errorMessage);
    outcome.detailedErrorCode = std::move(detailedErrorCode);
    outcome.detailedErrorMessage = std::move(detailedErrorMessage);
    return outcome;
}

SimOutcome SimOutcome::webServiceError(std::string errorCode, std::string errorMessage, std::string detailedErrorCode,
                                       std::string detailedErrorMessage) {
    // Reuses refused() to fill the four texts, then changes the kind and clears the "UNPAID" it
    // set, since this answer carries no order status.
    SimOutcome outcome = refused(std::move(errorCode), std::move(errorMessage), std::move(detailedErrorCode),
                                 std::move(detailedErrorMessage));
    outcome.kind = Kind::WebServiceError;
    outcome.orderStatus.clear();
    return outcome;
}

SimOutcome SimOutcome::authentication(std::string headerName, std::string paymentId) {
    SimOutcome outcome;
    outcome.kind = Kind::Authentication;
    outcome.paymentIdHeaderName = std::move(headerName);
    outcome.paymentId = std::move(paymentId);
    return outcome;
}

SimOutcome SimOutcome::raw(int httpStatus, std::string body, std::vector<std::pair<std::string, std::string>> headers) {
    SimOutcome outcome;
    outcome.kind = Kind::Raw;
    outcome.httpStatus = httpStatus;
    outcome.rawBody = std::move(body);
    outcome.headers = std::move(headers);
    return outcome;
}

SimOutcome SimOutcome::echo(int httpStatus, std::string contentType, std::string before, std::string after) {
    SimOutcome outcome;
    outcome.kind = Kind::Echo;
    outcome.httpStatus = httpStatus;
    outcome.contentType = std::move(contentType);
    // `rawBody` holds the text before the reflected request here, while for Raw it is the entire
    // body.
    outcome.rawBody = std::move(before);
    outcome.echoSuffix = std::move(after);
    return outcome;
}

SimOutcome SimOutcome::resetMidBody() {
    SimOutcome outcome;
    outcome.kind = Kind::ResetMidBody;
    return outcome;
}

SimOutcome SimOutcome::stall() {
    SimOutcome outcome;
    // The kind alone describes this outcome; the status and body fields stay at their defaults.
    outcome.kind = Kind::Stall;
    return outcome;
}

}  // namespace vemo::sim
