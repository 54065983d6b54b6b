#pragma once
// Whole-text integer parsing and the hexadecimal scanner.
// Thread-safety: every function may be called from any thread.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/foundation/Export.h"

namespace plat {

// An optional "+" or "-" followed by one or more ASCII digits and nothing else (no spaces, no
// other digits); nullopt otherwise and on overflow. Leading zeros are fine ("007" → 7, "-0" → 0).
PLAT_EXPORT std::optional<int64_t> parseInt(std::string_view text);

// An optional "+" followed by one or more ASCII digits and nothing else; nullopt otherwise, on any
// "-" and on overflow.
PLAT_EXPORT std::optional<uint64_t> parseUInt64(std::string_view text);

// Scans a hexadecimal number from byte `start`: skips leading white space and line breaks, then an
// optional "0x"/"0X", then reads hex digits while they last (what follows is ignored). The value
// saturates at 0xFFFFFFFF; 0 when there is no digit (or `start` is past the end).
PLAT_EXPORT uint32_t scanHexInt32(std::string_view text, size_t start = 0);

}  // namespace plat
