/*
 * Converts decimal and hexadecimal text to integers, reporting bad input by return value. The two
 * decimal parsers strip the sign and share one digit loop that builds an unsigned magnitude;
 * parseInt then applies the signed limits. The hexadecimal scanner is lenient instead, stopping at
 * the first character it cannot use.
 */
#include "platform/foundation/NumberParse.h"

#include <unicode/uchar.h>

#include <limits>

#include "platform/foundation/CharClass.h"
#include "platform/foundation/IcuText.h"

namespace plat {

namespace {
// Reads one or more ASCII digits filling the whole text into `value`; false on anything else or on
// overflow.
bool parseDigits(std::string_view digits, uint64_t& value) {
    if (digits.empty()) return false;
    value = 0;
    for (char c : digits) {
        if (!isAsciiDigit(c)) return false;
        // Both steps are checked in 64 bits: 18446744073709551615 passes, while
        // 18446744073709551616 fails on the addition.
        if (__builtin_mul_overflow(value, 10u, &value) ||
            __builtin_add_overflow(value, static_cast<uint64_t>(c - '0'), &value))
            return false;
    }
    return true;
}
}  // namespace

std::optional<int64_t> parseInt(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    // Removes one sign only, so "+-5" fails on its second sign and a lone "-" fails for lack of
    // digits.
    if (!text.empty() && (text.front() == '+' || negative)) text.remove_prefix(1);
    uint64_t magnitude;
    if (!parseDigits(text, magnitude)) return std::nullopt;
    constexpr uint64_t maxPositive = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    if (!negative) {
        if (magnitude > maxPositive) return std::nullopt;
        return static_cast<int64_t>(magnitude);
    }
    if (magnitude > maxPositive + 1) return std::nullopt;
    // The magnitude of the smallest int64_t is one above the largest positive value, so it cannot
    // be cast and then negated like the others.
    if (magnitude == maxPositive + 1) return std::numeric_limits<int64_t>::min();
    return -static_cast<int64_t>(magnitude);
}

std::optional<uint64_t> parseUInt64(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    uint64_t value;
    if (!parseDigits(text, value)) return std::nullopt;
    return value;
}

uint32_t scanHexInt32(std::string_view text, size_t start) {
    if (start >= text.size()) return 0;
    // White space and line breaks first.
    size_t i =
        icutext::walkCodePoints(text, start, [](int32_t c, size_t, size_t) { return c >= 0 && u_isUWhiteSpace(c); });
    if (text.substr(i, 2) == "0x" || text.substr(i, 2) == "0X") i += 2;
    uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            break;
        value = value * 16 + static_cast<uint64_t>(digit);
        // Clamping at each digit keeps the next multiplication far below the 64-bit limit however
        // long the text is.
        if (value > 0xFFFFFFFFu) value = 0xFFFFFFFFu;  // saturate, keep consuming digits
    }
    return static_cast<uint32_t>(value);
}

}  // namespace plat
