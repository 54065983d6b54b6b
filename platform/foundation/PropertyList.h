#pragma once
// Reading property-list files (XML or binary, libplist underneath) into `Dict`.
// Values keep their property-list type: string -> String, boolean -> Bool, integer -> Int (UInt
// above INT64_MAX), real -> Double, array -> Array, dict -> Dict, data -> opaque `Bytes`,
// date -> opaque `PlistDate`. So a Bool or a number never reads as a string, and a date never as a
// number.
// Limits, checked on the bytes before anything is decoded: at most `kPlistMaxBytes`, arrays and
// dictionaries nested at most `kPlistMaxDepth` deep, and a binary list whose shared objects expand
// to at most about a million values; beyond them the read fails (nullopt) like any unreadable file.
// Pure functions, safe from any thread.

#include "platform/foundation/Any.h"
#include "platform/foundation/Bytes.h"
#include "platform/foundation/Export.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plat {

inline constexpr size_t kPlistMaxBytes = 8 * 1024 * 1024;
inline constexpr int kPlistMaxDepth = 512;

// A property-list date, in seconds since 1970-01-01 00:00 UTC.
struct PLAT_EXPORT PlistDate {
    double secondsSince1970 = 0;
};

// nullopt when the file cannot be read, is not a property list, or its root is not a dictionary.
PLAT_EXPORT std::optional<Dict> readPlistDictionary(const std::string& path);
// The same from bytes already in memory.
PLAT_EXPORT std::optional<Dict> readPlistDictionary(const Bytes& bytes);

}  // namespace plat
