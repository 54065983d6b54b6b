#pragma once
// Safe printf-like formatting for translated templates. It never reads past its arguments: a
// conversion that has no argument is copied as it stands.
// Thread-safety: every function may be called from any thread.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "platform/foundation/Export.h"

namespace plat {

// One argument: a 64-bit integer or a text (pass other integer types through a cast to int64_t).
using FmtArg = std::variant<int64_t, std::string>;

// Formats `fmt` with `args`. Conversions:
//   %@                  the next argument; a text as is, an integer in decimal
//   %d %i %ld %lld %li %lli   the next argument; an integer in decimal (ASCII digits, "-" sign, no
//                       grouping), a text as is
//   %n$@, %n$d and the other letters above: the argument number n (1-based); does not move "the next argument"
//   %%                  "%"
// Copied literally, character for character: a conversion whose argument is missing, a positional
// index of 0 or beyond the arguments, an unknown conversion ("%s", "%x", "100% ", a trailing "%"),
// and anything with width, precision or flags ("%5d"). Arguments left over are ignored.
PLAT_EXPORT std::string format(std::string_view fmt, std::span<const FmtArg> args);
inline std::string format(std::string_view fmt, std::initializer_list<FmtArg> args) {
    return format(fmt, std::span<const FmtArg>(args.begin(), args.size()));
}

// Two upper-case hexadecimal digits ("%02X"): 0x0A → "0A".
PLAT_EXPORT std::string hex2Upper(uint8_t value);
// The bytes as lower-case hexadecimal, two digits each: {0xAB, 0x01} → "ab01".
PLAT_EXPORT std::string hexLower(std::span<const unsigned char> bytes);

}  // namespace plat
