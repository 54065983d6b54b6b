#pragma once
// How the card-number masking rule (sdk/Util/CardNumberMasking.h) reads a text: character by
// character, JSON and percent escapes read as what they stand for. Used by that rule only.
// Thread-safety: pure functions, any thread.

#include <cstddef>
#include <string_view>

namespace vemo::masking {

enum class Kind { Digit, Separator, Other };

struct Character {
    Kind kind = Kind::Other;
    size_t end = 0;  // the byte after it
    char32_t code = 0;  // the character it stands for (digits and separators)
    bool weak = false;  // a separator that joins only digits that pass the Luhn check
};

// The character at byte `pos`: a JSON escape ("\t", "\n", "\r", "\/", "\uXXXX") reads as the
// character it stands for, a percent-encoded ASCII separator ("%20", "%2C", "%0A"…) as a weak
// separator, anything else as one UTF-8 code point (ill-formed bytes as "other").
Character characterAt(std::string_view text, size_t pos);

// The value of a digit's code (any Unicode decimal digit).
int digitValue(char32_t code);

// Whether `tail` is the start of an escape that a cut left unfinished ("\", "\u", "\u00",
// "%", "%2"): what it would have stood for is unknown.
bool isHalfEscape(std::string_view tail);

// Whether nothing but separators follow `pos`, the last of them perhaps an escape cut short.
bool onlySeparatorsFrom(std::string_view text, size_t pos);

// Whether the text could hold 12 digits at all: ASCII digits, escapes and non-ASCII characters
// are the only ways to write one.
bool mayHoldCardNumber(std::string_view text);

}  // namespace vemo::masking
