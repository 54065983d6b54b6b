#pragma once
// Internal to the platform's .cpp files (pulls in ICU, which the public headers never do): the
// bridges between our UTF-8 strings and ICU's UTF-16 strings, and a code-point walk over UTF-8.

#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace plat::icutext {

// UTF-8 → UTF-16; each maximal ill-formed subpart becomes U+FFFD.
inline icu::UnicodeString toUnicode(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

inline std::string toUtf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

// Walks the code points of `text` from byte `from` on, calling fn(c, start, end) with the byte range
// of each; c is negative for an ill-formed subpart (one call per maximal subpart). Stops early, and
// returns the byte where it stopped, when fn returns false; returns text.size() otherwise.
template <class Fn> size_t walkCodePoints(std::string_view text, size_t from, Fn&& fn) {
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const int32_t length = static_cast<int32_t>(text.size());
    for (int32_t i = static_cast<int32_t>(from); i < length;) {
        const int32_t start = i;
        UChar32 c;
        U8_NEXT(s, i, length, c);
        if (!fn(c, static_cast<size_t>(start), static_cast<size_t>(i))) return static_cast<size_t>(start);
    }
    return text.size();
}

}  // namespace plat::icutext
