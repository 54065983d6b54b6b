/*
 * Builds a formToken by joining its parts and appending a table-driven CRC-8, so a changed
 * character in the covered part shows up as a checksum mismatch.
 */
#include "tools/sim/SimFormToken.h"

#include "platform/foundation/Base64.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <stdexcept>

namespace vemo::sim {

namespace {

// CRC-8, polynomial 0x4D processed reflected (0xB2), initial 0xFF, final complement.
const std::array<std::uint8_t, 256>& crcTable() {
    static const std::array<std::uint8_t, 256> table = [] {
        std::array<std::uint8_t, 256> entries{};
        for (unsigned i = 0; i < 256; ++i) {
            unsigned value = i;
            // One step per bit, lowest bit first: entry 0x80 shifts down to 1 in seven steps, and
            // the eighth turns it into 0xB2.
            for (int bit = 0; bit < 8; ++bit) value = (value & 1) ? (value >> 1) ^ 0xB2 : value >> 1;
            entries[i] = static_cast<std::uint8_t>(value);
        }
        return entries;
    }();
    return table;
}

}  // namespace

std::string formTokenChecksum(std::string_view covered) {
    std::uint8_t reg = 0xFF;
    // Read as unsigned, so the index stays within 0 to 255. Empty text leaves 0xFF, which gives
    // "00".
    for (unsigned char byte : covered) reg = crcTable()[reg ^ byte];
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned>(reg ^ 0xFF));
    return hex;
}

std::string mintFormToken(std::string_view dnaJson, std::string_view platformId, std::string_view filler) {
    if (platformId.size() != 2 || filler.size() != 25) throw std::invalid_argument("formToken layout");
    // The checksum covers the base64 text, not the raw JSON.
    const std::string covered = std::string(platformId) + std::string(filler) + plat::base64Encode(dnaJson);
    return covered + formTokenChecksum(covered) + "01";
}

}  // namespace vemo::sim
