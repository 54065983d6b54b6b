#pragma once
// The stateless service that turns what the app hands to `process` into a DNA.
//
// A formToken of n characters (extended grapheme clusters; n >= 32) reads:
//   [0, 2) platform identifier, [2, 27) not interpreted, [27, n-4) the DNA JSON in base64,
//   [n-4, n-2) CRC-8 of [0, n-4) as two hexadecimal digits (either case), [n-2, n) not interpreted.
// The createPayment answer reaches error reporting with its formToken fingerprinted only.
// The CRC-8: polynomial 0x4D reflected (0xB2), initial 0xFF, final complement; "123456789" gives D8.
//
// Errors (all VemoError): the server's own error from an answer that carries one; MOB_003 with
// MOB_DETAIL_002 (malformed answer or formToken, or one longer than kMaxInputBytes), 001 (checksum), 003 (base64 or UTF-8), the
// parser's MOB_003 / MOB_DETAIL_004 and MOB_004 / MOB_DETAIL_006 unchanged, and MOB_003 /
// MOB_DETAIL_005 for any other failure.
// Thread-safety: no state; any thread (the DNA parser itself runs on the main queue).

#include "sdk/Manager/DNA/DNAGeneratorProtocol.h"
#include "sdk/Model/DNA/DNA.h"

namespace vemo {

class DNAGenerator : public DNAGeneratorProtocol {
public:
    static inline const std::string kPayResponseAnswerKey = "answer";
    static inline const std::string kPayResponseTokenKey = "formToken";
    // The longest createPayment answer or formToken accepted, in bytes; a longer one is refused as
    // malformed before it is decoded (a real one is a few kilobytes).
    static constexpr size_t kMaxInputBytes = 1024 * 1024;

    DNAGenerator() = default;

    std::string className() const override { return "DNAGenerator"; }

    plat::Ref<DNAProtocol> transformDNAByCategory(const DNAProtocol& dna, const Category& category) const override;
    std::int64_t getDNAVersionSupported() const override;
    plat::Ref<DNAProtocol> generate(const std::string& formToken) const override;
    std::optional<std::string> extractPlatformId(const std::string& formToken) const override;
    std::string extractFormToken(const std::string& createPaymentResponse) const override;

    // The DNA JSON text of a formToken: length check, checksum, base64.
    std::string extractDNA(const std::string& formToken) const;
    void checkChecksum(const std::string& formToken) const;
    std::string extractDNABase64(const std::string& formToken) const;
    plat::Ref<DNA> buildDNA(const std::string& jsonDNA) const;

    // Two upper-case hexadecimal digits; "" for the empty input.
    static std::string crc8(std::string_view input);
};

}  // namespace vemo
