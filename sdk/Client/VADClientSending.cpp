// Sending: one attempt per reachability check and fresh ephemeral session, and the retry step.
#include "sdk/Client/VADClient.h"

#include "platform/net/HttpSession.h"
#include "sdk/Client/Core/Reachability.h"
#include "sdk/Client/ErrorCodes.h"

#include <vemo/VemoMobError.h>

namespace vemo {

void VADClient::processPaymentRequest(plat::Ref<Payment> payment, plat::Ref<VADConfig> vadConfig,
                                      SuccessCallback onSuccess, ErrorCallback onError,
                                      AuthenticationCallback onAuthenticationRequired) {
    processPaymentRequest(kDefaultMaxRetry, std::move(payment), std::move(vadConfig), std::move(onSuccess),
                          std::move(onError), std::move(onAuthenticationRequired));
}

void VADClient::processPaymentRequest(int retryNumber, plat::Ref<Payment> payment, plat::Ref<VADConfig> vadConfig,
                                      SuccessCallback onSuccess, ErrorCallback onError,
                                      AuthenticationCallback onAuthenticationRequired) {
    auto self = std::static_pointer_cast<VADClient>(shared_from_this());
    // The retry step holds the client, the payment, the configuration and the caller's callbacks
    // until the call's last attempt has ended.
    ErrorCallback retry = [self, retryNumber, payment, vadConfig, onSuccess, onError, onAuthenticationRequired](
                              const VemoError& error, const std::optional<plat::Any>& answer) {
        if (retryNumber > 1 && ErrorCodes::isRetried(error.errorCode()) && !isDoubleSubmitAnswer(answer)) {
            self->processPaymentRequest(retryNumber - 1, payment, vadConfig, onSuccess, onError,
                                        onAuthenticationRequired);
            return;
        }
        onError(error, answer);
    };
    SuccessCallback passThrough = [onSuccess](const std::optional<plat::Any>& value) { onSuccess(value); };
    processPayment(std::move(payment), std::move(vadConfig), std::move(passThrough), std::move(retry),
                   std::move(onAuthenticationRequired));
}

void VADClient::processPayment(plat::Ref<Payment> payment, plat::Ref<VADConfig> vadConfig, SuccessCallback onSuccess,
                               ErrorCallback onError, AuthenticationCallback onAuthenticationRequired) {
    if (!Reachability::isConnectedToNetwork()) {
        onError(VemoMobError(ErrorType::kNoNetwork), std::nullopt);
        return;
    }
    std::optional<plat::HttpRequest> request;
    try {
        // Whatever comes back (a proxy echoing the request, a server quoting it), the payer's
        // values sent now never reach an event or a console line.
        vadConfig->protect(payment->paymentInfoDict);
        request = buildProcessPaymentRequest(*payment, *vadConfig);
    } catch (const VemoError& error) {
        onError(error, std::nullopt);
        return;
    } catch (...) {
        onError(VemoMobError(ErrorType::kUnexpectedError), std::nullopt);
        return;
    }
    if (!request) {
        onError(VemoMobError(ErrorType::kUnexpectedError), std::nullopt);
        return;
    }

    plat::SessionConfig config;
    config.requestTimeout = requestServerTimeout;
    auto session = plat::HttpSession::ephemeral(config);
    const ErrorCallback onEnded = onError;
    // From here on the attempt may reach the server: until it settles, an end of the payment says
    // the server may hold it; a failure that leaves that open is the payment's, for every later
    // attempt of any call to read. A success leaves the attempt out (VADConfig::attemptSettled).
    ErrorCallback onSentError = [vadConfig, onError = std::move(onError)](const VemoError& error,
                                                                          const std::optional<plat::Any>& answer) {
        vadConfig->attemptSettled(ErrorCodes::mayHaveReachedServer(error.errorCode()) ? std::optional(error)
                                                                                      : std::nullopt);
        onError(error, answer);
    };
    AuthenticationCallback onSentAuthentication =
        [vadConfig, onAuthenticationRequired = std::move(onAuthenticationRequired)](const plat::Dict& answer) {
            vadConfig->attemptSettled(std::nullopt);
            onAuthenticationRequired(answer);
        };
    std::optional<VemoError> unansweredFailure = vadConfig->unansweredFailure();
    const plat::Ref<VADConfig> sendingConfig = vadConfig;
    AnswerContext context{std::static_pointer_cast<VADClient>(shared_from_this()),
                          request->url.absoluteString(),
                          std::move(vadConfig),
                          std::move(onSuccess),
                          std::move(onSentError),
                          std::move(onSentAuthentication),
                          std::move(unansweredFailure)};
    auto task = session->dataTask(
        std::move(*request),
        [context = std::move(context)](std::optional<plat::Bytes> body, std::optional<plat::HttpResponse> response,
                                       std::optional<plat::UrlError> error) {
            handleProcessPaymentAnswer(context, body, response, error);
        });
    // Nothing leaves once the payment has ended (closed while an earlier attempt was out, or
    // between two attempts): the call ends here, as a cancelled payment nobody waits for.
    std::weak_ptr<plat::DataTask> sent = task;
    if (!sendingConfig->beginAttempt([sent] {
            if (auto running = sent.lock()) running->cancel();
        })) {
        onEnded(VemoMobError(ErrorType::kPaymentCancelled), std::nullopt);
        return;
    }
    task->resume();
}

}  // namespace vemo
