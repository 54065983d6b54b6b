/*
 * Joins the parts of a formToken in order and wraps a finished one in a JSON answer. build checks
 * the identifier and middle, appends the base64 payload and hands the body to withChecksum, where
 * the tail is checked.
 */
#include "tests/support/FormTokenBuilder.h"

#include "platform/foundation/Base64.h"
#include "platform/foundation/Json.h"
#include "sdk/Manager/DNA/DNAGenerator.h"

#include <stdexcept>

namespace vemo::testing {

namespace {

// Bytes are read as unsigned, so each byte of a multi-byte UTF-8 character is 0x80 or more and
// fails. The size checks beside it then count characters as well as bytes.
bool isAscii(std::string_view text) {
    for (unsigned char c : text) {
        if (c >= 0x80) return false;
    }
    return true;
}

}  // namespace

std::string FormTokenBuilder::build(std::string_view dnaJson, std::string_view platformId, std::string_view middle,
                                    std::string_view tail) {
    if (platformId.size() != 2 || !isAscii(platformId)) throw std::invalid_argument("platform id: two characters");
    if (middle.size() != 25 || !isAscii(middle)) throw std::invalid_argument("middle: 25 characters");
    std::string body(platformId);
    body += middle;
    body += plat::base64Encode(dnaJson);
    return withChecksum(body, tail);
}

std::string FormTokenBuilder::withChecksum(std::string_view body, std::string_view tail) {
    if (tail.size() != 2 || !isAscii(tail)) throw std::invalid_argument("tail: two characters");
    std::string token(body);
    // Computed before the tail is added, so the tail can change without changing the checksum.
    token += DNAGenerator::crc8(body);
    token += tail;
    return token;
}

std::string FormTokenBuilder::createPaymentAnswer(std::string_view formToken) {
    plat::Dict answer{{"formToken", plat::Any(std::string(formToken))}};
    plat::Dict root{{"answer", plat::Any(std::move(answer))}};
    // A failed serialization gives an empty string, not an exception.
    return plat::writeJsonString(plat::Any(std::move(root))).value_or("");
}

}  // namespace vemo::testing
