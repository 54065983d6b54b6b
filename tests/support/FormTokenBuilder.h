#pragma once
// Builds a formToken the library accepts from a DNA JSON text and a two-character platform
// identifier: identifier, 25 filler characters, the DNA in base64, the CRC-8 checksum of everything
// before it as two upper-case hexadecimal digits, and two trailing characters. Used by the tests,
// the payment-server simulator and the demo.
// Thread-safety: pure functions.

#include <string>
#include <string_view>

namespace vemo::testing {

struct FormTokenBuilder {
    static constexpr std::string_view kDefaultPlatformId = "00";
    static constexpr std::string_view kDefaultMiddle = "0123456789ABCDEFGHIJKLMNO";  // 25 characters
    static constexpr std::string_view kDefaultTail = "01";

    // Throws std::invalid_argument when the identifier is not two ASCII characters, the middle not
    // 25 or the tail not 2 ASCII characters.
    static std::string build(std::string_view dnaJson, std::string_view platformId = kDefaultPlatformId,
                             std::string_view middle = kDefaultMiddle, std::string_view tail = kDefaultTail);

    // Puts the right checksum on any text standing for "identifier, middle and payload".
    static std::string withChecksum(std::string_view body, std::string_view tail = kDefaultTail);

    // A createPayment answer holding the formToken: {"answer":{"formToken":"…"}}.
    static std::string createPaymentAnswer(std::string_view formToken);
};

}  // namespace vemo::testing
