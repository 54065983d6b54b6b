// Fuzzes what `process` decodes: a createPayment answer (or bare formToken) through the formToken
// checks into the DNA parser. The first byte picks the entry point so the parser is reached often:
//   0: the rest is the answer text (answer -> formToken -> DNA);
//   1: the rest is a DNA JSON text, wrapped into a formToken with a right checksum;
//   2: the rest is a DNA JSON text handed to the parser directly.
// Every failure must be a VemoError; anything else (another exception, a crash, a sanitizer report)
// is a fault.

#include "platform/foundation/Base64.h"
#include "platform/foundation/Env.h"
#include "sdk/Manager/DNA/DNAGenerator.h"
#include "sdk/Manager/DNA/DNAParser.h"

#include <vemo/VemoError.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void decode(const std::string& answer) {
    vemo::DNAGenerator generator;
    const std::string formToken = generator.extractFormToken(answer);
    auto dna = generator.generate(formToken);
    // Exercise what the engine handler does next with a decoded DNA.
    for (const auto& category : dna->categoryList()) {
        auto restricted = generator.transformDNAByCategory(*dna, *category);
        (void)restricted->getAssociatedBrandList();
    }
    (void)generator.extractPlatformId(formToken);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    try {
        switch (data[0] % 3) {
        case 0: decode(rest); break;
        case 1: {
            std::string body = "00" + std::string(25, 'F') + plat::base64Encode(rest);
            decode(body + vemo::DNAGenerator::crc8(body) + "00");
            break;
        }
        default: (void)vemo::DNAParser::parserDNA(rest); break;
        }
    } catch (const vemo::VemoError&) {
        // The expected outcome of bad input.
    }
    return 0;
}
