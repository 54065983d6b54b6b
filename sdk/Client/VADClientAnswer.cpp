// Interpreting the payment server's answer to one attempt.
#include "sdk/Client/VADClient.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/JsonMembers.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/Utf.h"
#include "sdk/PSPError.h"
#include "sdk/Util/EventRedaction.h"
#include "sdk/Util/StringSlice.h"

#include <vemo/VemoMobError.h>

namespace vemo {

namespace {

// A technical error made of the four error members of an answer or a transaction.
VemoError serverError(const plat::Dict& source) {
    return VemoError(plat::stringMember(source, VADClient::kResponseErrorCodeKey),
                     plat::stringMember(source, VADClient::kResponseErrorMsgKey),
                     plat::stringMember(source, VADClient::kResponseDetailErrorCodeKey),
                     plat::stringMember(source, VADClient::kResponseDetailErrorMsgKey), true);
}

// A header looked up by its exact name (the first one sent under it).
std::optional<std::string> exactHeader(const plat::HttpResponse& response, std::string_view name) {
    for (const auto& [headerName, value] : response.headers) {
        if (headerName == name) return value;
    }
    return std::nullopt;
}

plat::Any signedAnswerValue(const VADClient::SignedAnswer& map) {
    plat::Dict dict;
    for (const auto& [key, value] : map) dict.emplace(key, value);
    return plat::Any(std::move(dict));
}

}  // namespace

bool VADClient::isDoubleSubmitAnswer(const std::optional<plat::Any>& answer) {
    return answer && plat::stringMember(*answer, kResponseErrorCodeKey) == PSPError::kDoubleSubmit;
}

void VADClient::handleProcessPaymentAnswer(const AnswerContext& context, const std::optional<plat::Bytes>& body,
                                           const std::optional<plat::HttpResponse>& response,
                                           const std::optional<plat::UrlError>& error) {
    const std::string& requestUrl = context.requestUrl;
    const std::optional<std::string> shopName = context.vadConfig->shopName();

    // Transport failure: the body, the response and the status are not looked at.
    if (error || !body) {
        const bool timedOut = error && plat::contains(error->description(), "-1001");
        const VemoMobError failure(timedOut ? ErrorType::kServerTimeoutError : ErrorType::kNoServerCommunication);
        if (auto client = context.client.lock()) client->traceError(failure, requestUrl, shopName);
        context.onError(failure, std::nullopt);
        return;
    }

    // Server time-out; no other status is looked at.
    if (response && response->status == kServerTimeoutError) {
        if (auto client = context.client.lock()) {
            const VemoMobError failure(ErrorType::kServerTimeoutError);
            client->traceError(failure, requestUrl, shopName);
            context.onError(failure, std::nullopt);
            return;
        }
    }

    const std::string bodyText = plat::decodeUtf8Lossy(*body);
    const std::string clientAnswerText =
        slice(bodyText, kClientAnswerStartMarker, kClientAnswerEndMarker).value_or(std::string());

    // From here on the client is held until the handler returns.
    const plat::Ref<VADClient> client = context.client.lock();
    std::optional<plat::Any> document;
    if (client) document = plat::parseJson(*body);
    const plat::Dict* top = document ? document->asDict() : nullptr;
    const plat::Dict* answerPtr = top ? plat::objectMember(*top, kResponseAnswerKey) : nullptr;
    if (!answerPtr) {
        const VemoMobError failure(ErrorType::kInvalidServerResponse);
        if (client) {
            const auto contentType = response ? response->header("Content-Type") : std::nullopt;
            client->traceError(
                failure, requestUrl, shopName,
                EventRedaction::serverBody(document,
                                           std::string_view(reinterpret_cast<const char*>(body->data()), body->size()),
                                           contentType));
        }
        context.onError(failure, std::nullopt);
        return;
    }
    const plat::Dict answer = *answerPtr;

    const auto reportInvalidServerResponse = [&] {
        const VemoMobError failure(ErrorType::kInvalidServerResponse);
        client->traceError(failure, requestUrl, shopName, EventRedaction::serverAnswer(plat::Any(answer)));
        context.onError(failure, plat::Any(answer));
    };

    const auto type = plat::stringMember(answer, kResponseAnswerTypeKey);
    if (!type) {
        reportInvalidServerResponse();
        return;
    }

    if (plat::hasSuffix(*type, kResponseAnswerErrorType)) {
        const auto code = plat::stringMember(answer, kResponseErrorCodeKey);
        if (code && *code == PSPError::kDoubleSubmit && context.unansweredFailure) {
            // The server took an earlier attempt whose answer was lost: the payment is not refused
            // but of unknown outcome. The call ends with that attempt's failure.
            context.onError(*context.unansweredFailure, plat::Any(answer));
            return;
        }
        if (code && (*code == PSPError::kMaxTries || *code == PSPError::kDoubleSubmit)) {
            // The previous answer's hash goes with its own client-answer text: a hash paired with
            // the text of another body could never be verified.
            auto [previous, previousText] = client->previousAnswerWithText();
            const SignedAnswer map = client->modifyAnswer(previous, previousText);
            const VemoMobError refused(ErrorType::kPaymentRefused);
            if (!map.empty())
                context.onError(refused, signedAnswerValue(map));
            else
                context.onError(refused, plat::Any(std::move(previous)));
            return;
        }
        const VemoError failure = serverError(answer);
        client->rememberAnswer(answer, clientAnswerText);
        context.onError(failure, plat::Any(answer));
        return;
    }

    if (plat::hasSuffix(*type, kResponseAnswerTypeProcessPayment)) {
        const plat::Dict* clientAnswer = plat::objectMember(answer, kResponseClientAnswerKey);
        if (!clientAnswer) {
            reportInvalidServerResponse();
            return;
        }
        const std::string status = plat::stringMember(*clientAnswer, kOrderStatusKey).value_or(std::string());
        for (const auto& accepted : kAcceptedPaymentStatus) {
            if (status == accepted) {
                context.onSuccess(signedAnswerValue(client->modifyAnswer(answer, clientAnswerText)));
                return;
            }
        }
        if (status == kOrderStatusUnpaid) {
            const plat::Array* transactions = plat::arrayMember(*clientAnswer, kResponseClientTransactionKey);
            const plat::Dict* first = transactions && !transactions->empty() ? transactions->front().asDict() : nullptr;
            if (!first) {
                reportInvalidServerResponse();
                return;
            }
            const VemoError refused = serverError(*first);
            client->rememberAnswer(answer, clientAnswerText);
            context.onError(refused, plat::Any(answer));
            return;
        }
        const VemoMobError unknown(ErrorType::kUnknownOrderStatus);
        client->traceError(unknown, requestUrl, shopName, EventRedaction::serverAnswer(plat::Any(answer)));
        context.onError(unknown, plat::Any(answer));
        return;
    }

    if (plat::hasSuffix(*type, kResponseAnswerTypeAuthentication)) {
        if (response) {
            std::optional<std::string> paymentId = exactHeader(*response, plat::toLower(kECSPaymentIdHeaderKey));
            if (!paymentId || paymentId->empty()) paymentId = exactHeader(*response, kECSPaymentIdHeaderKey);
            context.vadConfig->setEcsPaymentId(paymentId);
        }
        context.onAuthenticationRequired(answer);
        return;
    }

    reportInvalidServerResponse();
}

}  // namespace vemo
