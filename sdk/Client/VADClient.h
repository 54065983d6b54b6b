#pragma once
// The payment-server client. Sends the payment of a form to the process-payment service, retries
// at once on its own transport and answer errors (at most `kDefaultMaxRetry` attempts per call),
// and turns every answer or transport failure into exactly one of three callbacks: success with
// the signed answer map, authentication required with the server's answer, or error.
//
// Ownership: a form generator makes one with `create()` and keeps it for the life of its form. A
// call in flight keeps the client alive through its retry step until its last attempt has ended;
// each attempt's answer handler holds the client only weakly. The client holds no reference to
// its generator, payment or configuration.
// Threads: `processPaymentRequest` may be called from any thread. A failure found before sending
// (no network, request not built) calls back at once on the calling thread; everything else calls
// back on the attempt's private networking callback queue (never the main queue). Callbacks are
// never moved to another queue here. `previousAnswer` is guarded and may be read from any thread.

#include "platform/foundation/Any.h"
#include "platform/foundation/Object.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"
#include "platform/net/UrlError.h"
#include "sdk/Client/Core/VADConfig.h"
#include "sdk/Model/Payment.h"

#include <vemo/VemoError.h>

#include <array>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vemo {

class VADClient : public plat::Object {
public:
    using SignedAnswer = std::map<std::string, std::string>;
    // Success: the signed answer map (as a Dict of strings).
    using SuccessCallback = std::function<void(const std::optional<plat::Any>& value)>;
    // Error: the error and, when it comes from a server answer, that answer (an answer object or a
    // signed answer map).
    using ErrorCallback = std::function<void(const VemoError& error, const std::optional<plat::Any>& answer)>;
    // Authentication required: the server's answer object.
    using AuthenticationCallback = std::function<void(const plat::Dict& answer)>;

    static constexpr int kDefaultMaxRetry = 5;

    // The names and values the client sends and reads.
    static constexpr std::string_view kUserAgentHeader = "User-Agent";
    static constexpr std::string_view kErrorServerLabel = "serverUrl";
    static constexpr std::string_view kErrorShopNameLabel = "shopName";
    static constexpr std::string_view kResponseAnswerKey = "answer";
    static constexpr std::string_view kResponseAnswerTypeKey = "_type";
    static constexpr std::string_view kResponseAnswerErrorType = "WebServiceError";
    static constexpr std::string_view kResponseAnswerTypeAuthentication = "AuthenticationResponseData";
    static constexpr std::string_view kResponseAnswerTypeProcessPayment = "ProcessPaymentAnswer";
    static constexpr std::string_view kResponseAnswerHashKey = "hash";
    static constexpr std::string_view kHashKeyforReplace = "qx-hash";
    static constexpr std::string_view kResponseAnswerAlgorithmKey = "hashAlgorithm";
    static constexpr std::string_view kAlgorithmKeyforReplace = "qx-hash-algorithm";
    static constexpr std::string_view kAnswerTypeKeyForReplace = "qx-answer-type";
    static constexpr std::string_view kAnswerKeyForReplace = "qx-answer";
    static constexpr std::string_view kResponseClientAnswerKey = "clientAnswer";
    static constexpr std::string_view kResponseClientTransactionKey = "transactions";
    // The server's error keys are the public ones of VemoError.
    static constexpr std::string_view kResponseErrorCodeKey = VemoError::kPayResponseErrorCodeKey;
    static constexpr std::string_view kResponseErrorMsgKey = VemoError::kPayResponseErrorMsgKey;
    static constexpr std::string_view kResponseDetailErrorCodeKey = VemoError::kPayResponseDetailCodeKey;
    static constexpr std::string_view kResponseDetailErrorMsgKey = VemoError::kPayResponseDetailMsgKey;
    static constexpr std::string_view kOrderStatusKey = "orderStatus";
    static constexpr std::string_view kOrderStatusUnpaid = "UNPAID";
    // Constant data only: an answer may still be read on the networking queue while the process
    // exits, after static objects with destructors are gone.
    static constexpr std::array<std::string_view, 3> kAcceptedPaymentStatus = {"PAID", "RUNNING", "PARTIALLY_PAID"};
    static constexpr std::string_view kECSPaymentIdHeaderKey = "ecsPaymentId";
    static constexpr int kServerTimeoutError = 504;
    // Whole-transfer limit of each attempt's session, in seconds; the request keeps the default
    // idle limit of 60 seconds.
    static constexpr double requestServerTimeout = 150.0;
    static constexpr double kDefaultRequestTimeout = 60.0;

    // Markers around the exact client-answer text in an answer body.
    static constexpr std::string_view kClientAnswerStartMarker = "\"clientAnswer\":";
    static constexpr std::string_view kClientAnswerEndMarker = ",\"hash\"";

    static plat::Ref<VADClient> create();

    std::string className() const override { return "VADClient"; }

    // The answer object kept from one attempt for a later one (empty at first): replaced by every
    // web-service error except max tries and double submit (PSPError) and by every refused payment with a usable
    // transaction. Setting it from outside forgets the client-answer text that came with it.
    plat::Dict previousAnswer() const;
    void setPreviousAnswer(plat::Dict answer);

    // Sends the payment: one or more attempts, each after a reachability check, retried at once on
    // the codes ErrorCodes.h marks retried while `retryNumber` is above 1. Exactly one callback
    // runs, once. A double submit (PSPError) answered to any attempt that follows one that may
    // have reached the server (ErrorCodes.h), in this call or an earlier one for the same payment
    // (the configuration remembers it, and the process by formToken: VADConfig::unansweredFailure), is no refusal: the server
    // may have taken that attempt, so the call ends with that attempt's failure and the
    // double-submit answer, and the app asks its own server for the payment's status.
    // Nothing is sent once the payment has ended (VADConfig::endPayment): a retry, a 3-D Secure
    // repeat or a call then ends with "MOB_009" before sending, for a payment nobody waits for.
    void processPaymentRequest(int retryNumber, plat::Ref<Payment> payment, plat::Ref<VADConfig> vadConfig,
                               SuccessCallback onSuccess, ErrorCallback onError,
                               AuthenticationCallback onAuthenticationRequired);
    void processPaymentRequest(plat::Ref<Payment> payment, plat::Ref<VADConfig> vadConfig, SuccessCallback onSuccess,
                               ErrorCallback onError, AuthenticationCallback onAuthenticationRequired);

    // One attempt (no retry).
    void processPayment(plat::Ref<Payment> payment, plat::Ref<VADConfig> vadConfig, SuccessCallback onSuccess,
                        ErrorCallback onError, AuthenticationCallback onAuthenticationRequired);

    // Whether an error's answer is the server's double-submit answer, which only the end of a call
    // after a lost answer carries (a refused double submit comes with the previous answer): such an
    // error is final, the server holds a payment of this formToken.
    static bool isDoubleSubmitAnswer(const std::optional<plat::Any>& answer);

    // The device description sent as User-Agent: {"deviceName", "os", "osVersion", "isMobile"}
    // as JSON; "" when it cannot be written.
    std::string constructUserAgent() const;

    // The process-payment request for the payment and configuration as they are now, or none when
    // the body cannot be written. Changes neither of them.
    std::optional<plat::HttpRequest> buildProcessPaymentRequest(const Payment& payment,
                                                                const VADConfig& vadConfig) const;

    // The signed answer map of `answer` with `clientAnswer` as its client-answer text:
    // "qx-hash", "qx-hash-algorithm" (when strings), "qx-answer-type" and "qx-answer" (when the
    // answer has a client answer object).
    SignedAnswer modifyAnswer(const plat::Dict& answer, const std::string& clientAnswer) const;

    // What an attempt's answer handler works with, fixed when the attempt starts.
    struct AnswerContext {
        plat::Weak<VADClient> client;
        std::string requestUrl;  // absolute text of the request's URL
        plat::Ref<VADConfig> vadConfig;
        SuccessCallback onSuccess;
        ErrorCallback onError;
        AuthenticationCallback onAuthenticationRequired;
        // The failure of an earlier attempt of the same payment that may have reached the server
        // but brought no usable answer; a double-submit answer ends the call with it.
        std::optional<VemoError> unansweredFailure = std::nullopt;
    };

    // The completion of every attempt: interprets the transfer's outcome and calls exactly one of
    // the context's callbacks, on the calling thread. Public so the interpretation can be driven
    // directly (fuzzing, tests); the library calls it only from its data tasks.
    static void handleProcessPaymentAnswer(const AnswerContext& context, const std::optional<plat::Bytes>& body,
                                           const std::optional<plat::HttpResponse>& response,
                                           const std::optional<plat::UrlError>& error);

    // The most of a server answer an error event carries (before base64), in bytes.
    static constexpr size_t kMaxReportedAnswerBytes = 8 * 1024;

protected:
    VADClient() = default;

private:
    std::optional<plat::Bytes> constructProcessPaymentParams(const Payment& payment, const VADConfig& vadConfig) const;
    static std::map<std::string, std::string> cleanPaymentObjectForProcessPayment(
        const std::map<std::string, std::string>& values);
    static std::string convertToString(const plat::Any& value);
    void traceError(const VemoError& error, const std::string& serverUrl, const std::optional<std::string>& shopName,
                    const std::optional<std::string>& serverAnswer = std::nullopt) const;

    // The previous answer together with its own client-answer text (read from the same body), so
    // a signed map built from it after a repeated submission pairs a hash with its own text.
    void rememberAnswer(plat::Dict answer, std::string clientAnswerText);
    std::pair<plat::Dict, std::string> previousAnswerWithText() const;

    // Guards previousAnswer_ and previousClientAnswer_: written on the networking queue that
    // answered, read on the one that sends the next attempt.
    mutable std::mutex mutex_;
    plat::Dict previousAnswer_;
    std::string previousClientAnswer_;
};

}  // namespace vemo
