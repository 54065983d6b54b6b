#pragma once
// formTokens as the payment server mints them: a two-character platform identifier, 25 filler
// characters, the DNA JSON in base64, the CRC-8 checksum of everything before it (two upper-case
// hexadecimal digits) and two trailing characters.
// Pure functions; any thread.

#include <string>
#include <string_view>

namespace vemo::sim {

// Throws std::invalid_argument when the identifier is not 2 characters or the filler not 25.
std::string mintFormToken(std::string_view dnaJson, std::string_view platformId, std::string_view filler);

// The checksum of a formToken's covered text.
std::string formTokenChecksum(std::string_view covered);

}  // namespace vemo::sim
