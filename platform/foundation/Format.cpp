/*
 * Expands printf-like templates in one pass from left to right, and turns bytes into hexadecimal.
 * Each "%" is first matched against "%%", then against an optional position, then against the
 * known letters. Only when both the letters and an argument are found is text substituted;
 * otherwise characters are copied from the template, so no argument index goes out of range.
 */
#include "platform/foundation/Format.h"

#include "platform/foundation/CharClass.h"

namespace plat {

namespace {

void appendArg(std::string& out, const FmtArg& arg) {
    if (const auto* number = std::get_if<int64_t>(&arg))
        out.append(std::to_string(*number));
    else
        out.append(std::get<std::string>(arg));
}

// Length of the conversion letters at `at` ("@", "d", "i", "ld", "lld"); 0 when there is none.
size_t conversionLength(std::string_view fmt, size_t at) {
    // No entry is a prefix of another, so the order does not matter. The caller keeps `at` no
    // greater than the size, which substr needs in order not to throw.
    for (std::string_view known : {"@", "d", "i", "ld", "lld", "li", "lli"})
        if (fmt.substr(at).starts_with(known)) return known.size();
    return 0;
}

}  // namespace

std::string format(std::string_view fmt, std::span<const FmtArg> args) {
    std::string out;
    out.reserve(fmt.size());
    size_t next = 0;  // the next sequential argument
    size_t i = 0;
    while (i < fmt.size()) {
        if (fmt[i] != '%') {
            out.push_back(fmt[i++]);
            continue;
        }
        if (i + 1 < fmt.size() && fmt[i + 1] == '%') {
            out.push_back('%');
            i += 2;
            continue;
        }
        // Optional position "n$".
        size_t at = i + 1;
        size_t position = 0;
        bool positional = false;
        size_t digitsEnd = at;
        // Nine digits at most, so the position cannot overflow. With a tenth digit no "$" is found
        // at digitsEnd, and the text is copied literally.
        while (digitsEnd < fmt.size() && isAsciiDigit(fmt[digitsEnd]) && digitsEnd - at < 9)
            position = position * 10 + static_cast<size_t>(fmt[digitsEnd++] - '0');
        if (digitsEnd > at && digitsEnd < fmt.size() && fmt[digitsEnd] == '$') {
            positional = true;
            at = digitsEnd + 1;
        }
        const size_t letters = conversionLength(fmt, at);
        const size_t end = at + letters;
        const FmtArg* arg = nullptr;
        if (letters > 0) {
            if (positional) {
                if (position >= 1 && position <= args.size()) arg = &args[position - 1];
            } else if (next < args.size()) {
                // Only a sequential conversion moves `next`: "%@ %1$@ %@" with "a" and "b" gives
                // "a a b".
                arg = &args[next++];
            }
        }
        if (arg) {
            appendArg(out, *arg);
            i = end;
        } else {
            // Unknown or unsatisfiable: copy the whole conversion (or the lone "%") as it stands.
            const size_t literalEnd = letters > 0 ? end : i + 1;
            // "%3$@" with one argument is copied whole. "%5d" has no letters right after the "%",
            // so only the "%" is copied here and "5d" follows as plain text.
            out.append(fmt.substr(i, literalEnd - i));
            i = literalEnd;
        }
    }
    return out;
}

std::string hex2Upper(uint8_t value) {
    static constexpr char digits[] = "0123456789ABCDEF";
    // The high four bits come first: 0x2F picks digits 2 and 15, giving "2F".
    return {digits[value >> 4], digits[value & 0xF]};
}

std::string hexLower(std::span<const unsigned char> bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (unsigned char byte : bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 0xF];
    }
    return text;
}

}  // namespace plat
