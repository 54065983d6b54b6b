#pragma once
// The simulator's answer bodies, written as the payment server lays them out: the client answer's
// exact text stands directly before "hash", and the hash is HMAC-SHA256 (lower-case hex) of that
// text with the simulator's key.
// Pure functions; any thread.

#include "platform/foundation/Any.h"
#include "tools/sim/SimOutcome.h"
#include "tools/sim/SimPayment.h"

#include <string>
#include <string_view>

namespace vemo::sim {

// Lower-case hexadecimal HMAC-SHA256 of `text` under `key`.
std::string hmacSha256Hex(std::string_view key, std::string_view text);

// The client answer of a payment result (compact JSON): the payment's amount, currency and order
// id, one transaction in the outcome's status with the card masked and its brand, and the refusal
// texts when the payment is UNPAID.
std::string clientAnswerText(const SimOutcome& outcome, const SimPayment& payment);

// A whole payment-result body, signed.
std::string paymentAnswerBody(const SimOutcome& outcome, const SimPayment& payment, std::string_view hmacKey);
// A web-service error body (no client answer, no hash).
std::string webServiceErrorBody(const SimOutcome& outcome);
// The "answer" of an authentication request: `value.target` is an iframe form posting to
// `challengeUrl` (the simulator's access control server).
plat::Dict authenticationAnswer(const SimOutcome& outcome, std::string_view challengeUrl);
// A whole authentication request body around that answer.
std::string authenticationBody(const SimOutcome& outcome, std::string_view challengeUrl);

}  // namespace vemo::sim
