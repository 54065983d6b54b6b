#pragma once
// What the payment-server simulator answers to one process-payment request: a payment result, a
// refusal, a web-service error, an authentication request, a raw answer, the request reflected, or
// a transport fault.
// Value type; build with the named factories.

#include <string>
#include <utility>
#include <vector>

namespace vemo::sim {

struct SimOutcome {
    enum class Kind {
        Payment,  // a signed payment result with `orderStatus` (and the refusal codes when UNPAID)
        WebServiceError,  // a web-service error with the four error texts
        Authentication,  // a 3-D Secure request with `value.target`, and the payment id header
        Raw,  // `httpStatus`, `rawBody` and `headers` exactly as given
        Echo,  // `httpStatus`, the request's body between `rawBody` and `echoSuffix`, as `contentType`
        ResetMidBody,  // announces a body, sends part of it and drops the connection
        Stall,  // sends nothing until the simulator releases its stalls or stops
    };

    Kind kind = Kind::Payment;
    int httpStatus = 200;
    std::string orderStatus = "PAID";
    // Error texts of a web-service error, or of the first transaction of a refused payment.
    std::string errorCode;
    std::string errorMessage;
    std::string detailedErrorCode;
    std::string detailedErrorMessage;
    // Authentication: the name the payment id header is sent under, and its value.
    std::string paymentIdHeaderName = "ecsPaymentId";
    std::string paymentId = "sim-payment-0001";
    std::string rawBody;
    std::vector<std::pair<std::string, std::string>> headers;
    // Echo: what follows the reflected request, and the content type it is sent as.
    std::string echoSuffix;
    std::string contentType = "application/json";

    static SimOutcome paid(std::string orderStatus = "PAID", int httpStatus = 200);
    static SimOutcome refused(std::string errorCode, std::string errorMessage, std::string detailedErrorCode = "",
                              std::string detailedErrorMessage = "");
    static SimOutcome webServiceError(std::string errorCode, std::string errorMessage,
                                      std::string detailedErrorCode = "", std::string detailedErrorMessage = "");
    static SimOutcome authentication(std::string headerName = "ecsPaymentId",
                                     std::string paymentId = "sim-payment-0001");
    static SimOutcome raw(int httpStatus, std::string body,
                          std::vector<std::pair<std::string, std::string>> headers = {});
    // A server or proxy that reflects the request it got, wrapped in `before` and `after`.
    static SimOutcome echo(int httpStatus, std::string contentType, std::string before = "", std::string after = "");
    static SimOutcome resetMidBody();
    static SimOutcome stall();
};

}  // namespace vemo::sim
