#pragma once
// Character classes by Unicode general category (ICU u_charType).
// Thread-safety: every function may be called from any thread.

#include <string_view>

#include "platform/foundation/Export.h"

namespace plat {

// True when some character of the text is a letter or a mark (general categories L* or M*).
PLAT_EXPORT bool hasLetterOrMark(std::string_view text);
// True when some character is punctuation (P*).
PLAT_EXPORT bool hasPunctuation(std::string_view text);
// True when some character is a symbol (S*).
PLAT_EXPORT bool hasSymbol(std::string_view text);

// The value 0…9 of a decimal digit of any script (general category Nd: ASCII, full-width,
// Arabic-Indic, Devanagari…); -1 for any other character.
PLAT_EXPORT int decimalDigitValue(char32_t c);

// '0'…'9' only (no other Unicode digits).
constexpr bool isAsciiDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
constexpr bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
// Code points held in an int (ICU's UChar32), unsigned char and other small integer types.
constexpr bool isAsciiDigit(int c) { return c >= '0' && c <= '9'; }

}  // namespace plat
