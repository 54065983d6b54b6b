/*
 * Turns an outcome and a payment into the JSON text of the simulator's replies. paymentAnswerBody
 * takes the text from clientAnswerText, signs it with hmacSha256Hex and joins the two by hand,
 * while the error and authentication bodies are built as dictionaries and written out whole.
 * Nothing is kept between calls, and the transaction uuid, shop id and operation session id are
 * fixed.
 */
#include "tools/sim/SimAnswers.h"

#include "platform/foundation/Json.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstdio>

namespace vemo::sim {

namespace {

// A value the writer cannot turn into text becomes an empty object, so callers have no failure to
// handle.
std::string json(const plat::Any& value) { return plat::writeJsonString(value).value_or("{}"); }

}  // namespace

std::string hmacSha256Hex(std::string_view key, std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // SHA-256 yields 32 bytes, so `length` comes back as 32 and the result has 64 digits; the
    // buffer has room for the largest digest OpenSSL supports.
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(text.data()),
         text.size(), digest, &length);
    std::string hex;
    // Two digits and the terminating null; "%02x" keeps a leading zero, so byte 0x0a adds "0a" and
    // not "a".
    char pair[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

std::string clientAnswerText(const SimOutcome& outcome, const SimPayment& payment) {
    // Only the exact status "UNPAID" counts as a refusal: it leaves the order cycle OPEN and fills
    // the four error members. Any other status gives CLOSED and empty error members, even when the
    // outcome carries error texts.
    const bool refused = outcome.orderStatus == "UNPAID";
    plat::Dict card;
    // Unknown card details are left out of `cardDetails`, whereas a missing order id keeps its
    // member with an empty value.
    if (!payment.maskedPan.empty()) card.emplace("pan", payment.maskedPan);
    if (!payment.brand.empty()) card.emplace("effectiveBrand", payment.brand);
    const plat::Any orderId = payment.orderId.empty() ? plat::Any() : plat::Any(payment.orderId);
    plat::Dict transaction{
        {"uuid", "sim-transaction-0001"},
        {"amount", payment.amount},
        {"currency", payment.currency},
        {"status", outcome.orderStatus},
        {"errorCode", refused ? plat::Any(outcome.errorCode) : plat::Any()},
        {"errorMessage", refused ? plat::Any(outcome.errorMessage) : plat::Any()},
        {"detailedErrorCode", refused ? plat::Any(outcome.detailedErrorCode) : plat::Any()},
        {"detailedErrorMessage", refused ? plat::Any(outcome.detailedErrorMessage) : plat::Any()},
        {"transactionDetails", plat::Dict{{"cardDetails", std::move(card)}}},
        {"_type", "V4/PaymentTransaction"},
    };
    plat::Dict answer{
        {"shopId", "sim-shop"},
        {"orderCycle", refused ? "OPEN" : "CLOSED"},
        {"orderStatus", outcome.orderStatus},
        {"orderDetails",
         plat::Dict{{"orderId", orderId}, {"orderTotalAmount", payment.amount}, {"orderCurrency", payment.currency}}},
        {"transactions", plat::Array{std::move(transaction)}},
        {"_type", "V4/Payment"},
    };
    return json(plat::Any(std::move(answer)));
}

std::string paymentAnswerBody(const SimOutcome& outcome, const SimPayment& payment, std::string_view hmacKey) {
    const std::string clientAnswer = clientAnswerText(outcome, payment);
    // Joined as text because the hash covers exactly these bytes: writing the client answer out a
    // second time could change them, and the hash would no longer match. It is embedded as a JSON
    // object, not as a quoted string.
    return "{\"webService\":\"Charge/ProcessPayment\",\"version\":\"V4\",\"status\":\"SUCCESS\","
           "\"answer\":{\"_type\":\"V4/Charge/ProcessPaymentAnswer\",\"clientAnswer\":" +
           clientAnswer + ",\"hash\":\"" + hmacSha256Hex(hmacKey, clientAnswer) +
           "\",\"hashAlgorithm\":\"sha256_hmac\",\"hashKey\":\"password\"}}";
}

std::string webServiceErrorBody(const SimOutcome& outcome) {
    plat::Dict answer{
        {"_type", "V4/WebServiceError"},
        {"errorCode", outcome.errorCode},
        {"errorMessage", outcome.errorMessage},
        {"detailedErrorCode", outcome.detailedErrorCode},
        {"detailedErrorMessage", outcome.detailedErrorMessage},
    };
    plat::Dict body{{"webService", "Charge/ProcessPayment"}, {"status", "ERROR"}, {"answer", std::move(answer)}};
    return json(plat::Any(std::move(body)));
}

plat::Dict authenticationAnswer(const SimOutcome& outcome, std::string_view challengeUrl) {
    // The quotes inside `html` are plain here; they get escaped when authenticationBody writes the
    // dictionary as JSON.
    plat::Dict target{
        {"element", "IFRAME"},
        {"visible", true},
        {"width", 400},
        {"height", 600},
        {"html", "<form action=\"" + std::string(challengeUrl) +
                     "\" method=\"POST\">"
                     "<input type=\"hidden\" name=\"creq\" value=\"sim-creq\"></form>"},
    };
    plat::Dict value{
        {"_type", "V4/Charge/Authenticate/AuthenticationInstruction"},
        {"instructionType", "CHALLENGE"},
        {"name", "CHALLENGE"},
        {"target", std::move(target)},
        {"timeout", 600},
    };
    return plat::Dict{
        {"_type", "V4/AuthenticationResponseData"},
        {"id", outcome.paymentId},
        {"operationSessionId", "sim-operation-0001"},
        {"protocol", plat::Dict{{"name", "THREEDS"}, {"version", "2.1.0"}}},
        {"value", std::move(value)},
    };
}

std::string authenticationBody(const SimOutcome& outcome, std::string_view challengeUrl) {
    plat::Dict body{{"webService", "Charge/ProcessPayment"},
                    {"status", "SUCCESS"},
                    {"answer", authenticationAnswer(outcome, challengeUrl)}};
    return json(plat::Any(std::move(body)));
}

}  // namespace vemo::sim
