// The formToken checksum: the table-driven CRC-8 that folds eight bytes per step agrees with the
// bit-by-bit definition for every length around the step and for a formToken-sized text.
#include "sdk/Manager/DNA/DNAGenerator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace vemo {
namespace {

// The definition: polynomial 0x4D reflected (0xB2), initial 0xFF, final complement.
std::string bitByBit(const std::string& input) {
    if (input.empty()) return "";
    unsigned crc = 0xFF;
    for (unsigned char byte : input) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1u) ? (crc >> 1) ^ 0xB2u : crc >> 1;
    }
    char text[3];
    std::snprintf(text, sizeof text, "%02X", (crc ^ 0xFFu) & 0xFFu);
    return text;
}

TEST(FormTokenChecksum, AgreesWithTheBitByBitDefinition) {
    std::string text;
    for (int length = 0; length <= 40; ++length) {
        EXPECT_EQ(DNAGenerator::crc8(text), bitByBit(text)) << "length " << length;
        text.push_back(static_cast<char>(length * 37 + 11));
    }
    std::string large;
    for (int i = 0; i < 5603; ++i) large.push_back(static_cast<char>((i * 131 + i / 7) & 0xFF));
    EXPECT_EQ(DNAGenerator::crc8(large), bitByBit(large));
    EXPECT_EQ(DNAGenerator::crc8("123456789"), "D8");
}

}  // namespace
}  // namespace vemo
