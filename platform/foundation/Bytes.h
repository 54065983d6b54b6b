#pragma once
// Raw bytes. An empty buffer and an absent one are different things: a function that may have no
// bytes at all returns `std::optional<Bytes>` (a 0-byte body is not a missing body).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

using Bytes = std::vector<uint8_t>;

// The bytes of a text, copied as they are (no encoding step: our strings already hold UTF-8).
inline Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

// The bytes as a std::string, copied as they are (no validation; see Utf.h to decode).
inline std::string stringOf(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace plat
