#pragma once
// How the card-number masking rule (sdk/Util/CardNumberMasking.h) reads a text: character by
// character, escapes read as what they stand for. Used by that rule only.
// Thread-safety: pure functions, any thread.

#include <array>
#include <cstddef>
#include <string_view>

namespace vemo::masking {

// Digit: any Unicode decimal digit. Separator: a space, a line break or a mark (see
// `separatorClass`). Invisible: a format character a reader never sees (zero-width spaces and
// joiners, the word joiner, the byte-order mark, the soft hyphen, direction marks), which counts
// as nothing. Other: anything else.
enum class Kind { Digit, Separator, Invisible, Other };

enum class SeparatorClass { Space, LineBreak, Mark };

struct Character {
    Kind kind = Kind::Other;
    size_t end = 0;  // the byte after it
    char32_t code = 0;  // the character it stands for (digits, separators, invisible characters)
    bool weak = false;  // a separator that joins only digits that pass the Luhn check
    SeparatorClass separator = SeparatorClass::Space;  // of a separator
};

// What each ASCII character is (its end left at 0), and the character at `pos` when it is an
// escape or not ASCII.
extern const std::array<Character, 0x80> kAsciiCharacters;
Character characterBeyondAscii(std::string_view text, size_t pos);

// The character at byte `pos`. A JSON escape behind one to three backslashes (written once, or
// again inside a JSON string: "\n", "\\n", "\"", "\\\"", "\u00a0", a surrogate pair
// "\ud835\udfd2") reads as the character it stands for; so does a hex or braced escape of a
// separator or an invisible character, as Python and Rust write one ("\xa0", "\xc2\xa0",
// "\u{a0}"); the percent-encoded UTF-8 bytes of a separator ("%20", "%2C", "%C2%A0") as a weak
// separator, those of an invisible character ("%E2%80%8B") as it; anything else as one UTF-8 code
// point (ill-formed bytes as "other").
inline Character characterAt(std::string_view text, size_t pos) {
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (byte >= 0x80 || byte == '\\' || byte == '%') return characterBeyondAscii(text, pos);
    Character ascii = kAsciiCharacters[byte];
    ascii.end = pos + 1;
    return ascii;
}

// The value of a digit's code (any Unicode decimal digit).
int digitValue(char32_t code);

// Whether `tail` is the start of an escape that a cut left unfinished ("\", "\\u00", "\ud835",
// "\x", "\u{a", "%", "%E2%80"): what it would have stood for is unknown.
bool isHalfEscape(std::string_view tail);

// Whether nothing but separators and invisible characters follow `pos`, the last of them perhaps
// an escape cut short.
bool onlySeparatorsFrom(std::string_view text, size_t pos);

// Whether the text could hold 12 digits at all: ASCII digits, escapes and non-ASCII characters
// are the only ways to write one.
bool mayHoldCardNumber(std::string_view text);

}  // namespace vemo::masking
