#include "sdk/Util/MaskingText.h"

#include "platform/foundation/CharClass.h"
#include "platform/foundation/Utf.h"

#include <array>
#include <optional>
#include <string>

namespace vemo::masking {

namespace {

constexpr size_t kMinCardDigits = 12;
constexpr size_t kMaxEscapeBackslashes = 3;  // "\n", "\\n", and a quote escaped twice, "\\\""
constexpr size_t kHexDigits = 4;  // "\uXXXX"
constexpr size_t kPercentEscapeBytes = 3;  // "%XX"

constexpr bool isInvisible(char32_t c) {
    return c == U'\u00AD' ||  // soft hyphen
           c == U'\u061C' ||  // Arabic letter mark, a direction mark
           (c >= U'\u200B' && c <= U'\u200F') ||  // zero-width space, non-joiner, joiner, direction marks
           (c >= U'\u202A' && c <= U'\u202E') ||  // direction embeddings and overrides
           (c >= U'\u2060' && c <= U'\u2064') ||  // word joiner, invisible operators
           (c >= U'\u2066' && c <= U'\u2069') ||  // direction isolates
           c == U'\uFEFF';  // byte-order mark, zero-width no-break space
}

constexpr bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\u00A0' || c == U'\u1680' || (c >= U'\u2000' && c <= U'\u200A') ||
           c == U'\u202F' || c == U'\u205F' || c == U'\u3000';
}

constexpr bool isLineBreak(char32_t c) { return c == U'\n' || c == U'\r' || c == U'\u2028' || c == U'\u2029'; }

// Marks that also split lists, words and encoded text: commas, underscores, plus signs, quotes.
constexpr bool isWeakMark(char32_t c) {
    switch (c) {
    case U',':
    case U'\uFF0C':  // full-width comma
    case U'_':
    case U'+':
    case U'"':
    case U'\'':
    case U'\u2018':  // quotation marks
    case U'\u2019':
    case U'\u201C':
    case U'\u201D': return true;
    default: return false;
    }
}

// Dashes, dots and slashes.
constexpr bool isStrongMark(char32_t c) {
    switch (c) {
    case U'-':
    case U'.':
    case U'/':
    case U'\u2212':  // minus sign
    case U'\uFE58':  // small em dash
    case U'\uFE63':  // small hyphen-minus
    case U'\uFF0D':  // full-width hyphen-minus
    case U'\uFF0E':  // full-width full stop
    case U'\uFF0F':  // full-width solidus
    case U'\u2044':  // fraction slash
    case U'\u2215':  // division slash
        return true;
    default: return c >= U'\u2010' && c <= U'\u2015';  // hyphens and dashes
    }
}

constexpr bool isSeparator(char32_t c) { return isSpace(c) || isLineBreak(c) || isWeakMark(c) || isStrongMark(c); }

constexpr Character other(size_t end) { return {Kind::Other, end}; }

// A character other than a digit that ends at `end`; `encoded`: written percent-encoded (a weak
// separator).
constexpr Character notDigit(char32_t code, size_t end, bool encoded = false) {
    if (isInvisible(code)) return {Kind::Invisible, end, code};
    if (!isSeparator(code)) return other(end);
    const bool lineBreak = isLineBreak(code);
    const SeparatorClass separator = lineBreak       ? SeparatorClass::LineBreak
                                     : isSpace(code) ? SeparatorClass::Space
                                                     : SeparatorClass::Mark;
    return {Kind::Separator, end, code, encoded || lineBreak || isWeakMark(code), separator};
}

}  // namespace

// What each ASCII character is, its end left at 0.
constexpr std::array<Character, 0x80> kAsciiCharacters = [] {
    std::array<Character, 0x80> characters{};
    for (char32_t c = 0; c < 0x80; ++c) {
        characters[c] = c >= U'0' && c <= U'9' ? Character{Kind::Digit, 0, c} : notDigit(c, 0);
    }
    return characters;
}();

namespace {

Character classified(char32_t code, size_t end) {
    if (plat::decimalDigitValue(code) >= 0) return {Kind::Digit, end, code};
    return notDigit(code, end);
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The number of hex digits that start `text`, up to `most`.
size_t hexCount(std::string_view text, size_t most) {
    size_t count = 0;
    while (count < most && count < text.size() && hexValue(text[count]) >= 0) ++count;
    return count;
}

// The value of the 4 hex digits at `pos`, if there are 4.
std::optional<char32_t> unitAt(std::string_view text, size_t pos) {
    if (pos > text.size() || hexCount(text.substr(pos), kHexDigits) < kHexDigits) return std::nullopt;
    char32_t unit = 0;
    for (size_t i = pos; i < pos + kHexDigits; ++i) unit = unit * 16 + static_cast<char32_t>(hexValue(text[i]));
    return unit;
}

bool isHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

size_t backslashesAt(std::string_view text, size_t pos) {
    size_t count = 0;
    while (pos + count < text.size() && text[pos + count] == '\\' && count <= kMaxEscapeBackslashes) ++count;
    return count;
}

// The byte written `introducer` and two hex digits at `pos` ("%XX", "\\xXX"), or -1.
int encodedByteAt(std::string_view text, size_t pos, std::string_view introducer) {
    const size_t hex = pos + introducer.size();
    if (hex + 2 > text.size() || text.substr(pos, introducer.size()) != introducer) return -1;
    const int high = hexValue(text[hex]);
    const int low = hexValue(text[hex + 1]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// The number of bytes of the UTF-8 sequence that `lead` starts (0: no lead byte).
size_t utf8SequenceLength(int lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

bool isContinuationByte(int byte) { return byte >= 0x80 && byte <= 0xBF; }

// The character that UTF-8 bytes written one by one after `introducer` encode at `pos` ("%C2%A0",
// "\\xc2\\xa0"), and where they end; U+FFFD when they are no UTF-8 sequence.
char32_t encodedCodePointAt(std::string_view text, size_t pos, std::string_view introducer, size_t& end) {
    const size_t step = introducer.size() + 2;
    const int lead = encodedByteAt(text, pos, introducer);
    const size_t length = utf8SequenceLength(lead);
    end = pos + length * step;
    if (lead < 0 || length == 0) return U'\uFFFD';
    std::string bytes(1, static_cast<char>(lead));
    for (size_t i = 1; i < length; ++i) {
        const int byte = encodedByteAt(text, pos + i * step, introducer);
        if (!isContinuationByte(byte)) return U'\uFFFD';
        bytes.push_back(static_cast<char>(byte));
    }
    size_t next = 0;
    const char32_t code = plat::codePointAt(bytes, 0, next);
    return next == length ? code : U'\uFFFD';
}

// Percent-encoded UTF-8 at `pos`: a separator or an invisible character; digits and anything else
// percent-encoded read as other.
Character percentEncodedAt(std::string_view text, size_t pos) {
    size_t end = 0;
    const char32_t code = encodedCodePointAt(text, pos, "%", end);
    if (code == U'\uFFFD') return other(pos + 1);
    const Character ch = notDigit(code, end, true);
    return ch.kind == Kind::Other ? other(pos + 1) : ch;
}

// A hex escape at `pos` behind `introducer` (backslashes and "x", as Python and C write a
// character: "\\xa0"): the UTF-8 bytes of a character one escape each, or else one escape for a
// character up to U+00FF. Only a separator or an invisible character is read; anything else,
// digits too, reads as other.
Character hexEscapedAt(std::string_view text, size_t pos, std::string_view introducer) {
    size_t end = 0;
    char32_t code = encodedCodePointAt(text, pos, introducer, end);
    if (code == U'\uFFFD') {
        const int byte = encodedByteAt(text, pos, introducer);
        if (byte < 0) return other(pos + 1);
        code = static_cast<char32_t>(byte);
        end = pos + introducer.size() + 2;
    }
    const Character ch = notDigit(code, end);
    return ch.kind == Kind::Other ? other(pos + 1) : ch;
}

// A braced escape at `letter` ("u{a0}", as Rust writes a character, behind its backslashes): only
// a separator or an invisible character is read; anything else reads as other (from `pos`).
Character bracedEscapedAt(std::string_view text, size_t pos, size_t letter) {
    constexpr size_t kMostHexDigits = 6;
    const size_t open = letter + 1;
    const size_t count = hexCount(text.substr(open + 1), kMostHexDigits);
    const size_t close = open + 1 + count;
    if (count == 0 || close >= text.size() || text[close] != '}') return other(pos + 1);
    char32_t code = 0;
    for (size_t i = open + 1; i < close; ++i) code = code * 16 + static_cast<char32_t>(hexValue(text[i]));
    const Character ch = notDigit(code, close + 1);
    return ch.kind == Kind::Other ? other(pos + 1) : ch;
}

// An escape at `pos` behind one to three backslashes ("\n", "\\n", "\\\""): a JSON escape of a
// line break, tab, slash, quote, or "\uXXXX" (a surrogate pair, its halves behind as many
// backslashes, as one character); or a hex or braced escape of a separator or an invisible character
// ("\xa0", "\u{a0}").
Character escapedAt(std::string_view text, size_t pos) {
    const size_t backslashes = backslashesAt(text, pos);
    const size_t letter = pos + backslashes;
    if (backslashes > kMaxEscapeBackslashes || letter >= text.size()) return other(pos + 1);
    switch (text[letter]) {
    case 'n': return notDigit(U'\n', letter + 1);
    case 'r': return notDigit(U'\r', letter + 1);
    case 't': return notDigit(U'\t', letter + 1);
    case '/': return notDigit(U'/', letter + 1);
    case '"': return notDigit(U'"', letter + 1);
    case 'x': return hexEscapedAt(text, pos, text.substr(pos, backslashes + 1));
    case 'u': break;
    default: return other(pos + 1);
    }
    if (letter + 1 < text.size() && text[letter + 1] == '{') return bracedEscapedAt(text, pos, letter);
    const auto unit = unitAt(text, letter + 1);
    if (!unit || isLowSurrogate(*unit)) return other(pos + 1);
    const size_t end = letter + 1 + kHexDigits;
    if (!isHighSurrogate(*unit)) return classified(*unit, end);
    const size_t lowLetter = end + backslashes;
    if (backslashesAt(text, end) != backslashes || lowLetter >= text.size() || text[lowLetter] != 'u') {
        return other(pos + 1);
    }
    const auto low = unitAt(text, lowLetter + 1);
    if (!low || !isLowSurrogate(*low)) return other(pos + 1);
    const char32_t code = 0x10000 + ((*unit - 0xD800) << 10) + (*low - 0xDC00);
    return classified(code, lowLetter + 1 + kHexDigits);
}

// Whether `tail` (starting with `introducer`) is UTF-8 written one byte after another behind
// `introducer`, cut short: "%", "%E", "%E2%80", "\\x", "\\xc2".
bool isHalfEncoding(std::string_view tail, std::string_view introducer) {
    const size_t step = introducer.size() + 2;
    size_t bytes = 0;
    size_t length = 0;  // of the sequence its first byte starts
    for (size_t pos = 0;; pos += step) {
        if (pos == tail.size()) return bytes > 0 && bytes < length;
        if (!tail.substr(pos).starts_with(introducer.substr(0, tail.size() - pos))) return false;
        if (pos + introducer.size() > tail.size()) return bytes == 0 || bytes < length;
        const size_t hex = hexCount(tail.substr(pos + introducer.size()), 2);
        if (hex < 2) return pos + introducer.size() + hex == tail.size() && (bytes == 0 || bytes < length);
        const int byte = encodedByteAt(tail, pos, introducer);
        if (bytes == 0) {
            length = utf8SequenceLength(byte);
            if (length < 2) return false;
        } else if (!isContinuationByte(byte)) {
            return false;
        }
        if (++bytes == length) return false;
    }
}

// Whether `tail` (starting with a backslash) is an escape cut short: backslashes alone, "\u" and
// up to three hex digits, a high surrogate and the start of its low half, "\u{" and hex digits,
// "\x" and a hex digit, or the hex escapes of a character's first UTF-8 bytes.
bool isHalfJsonEscape(std::string_view tail) {
    const size_t backslashes = backslashesAt(tail, 0);
    if (backslashes > kMaxEscapeBackslashes) return false;
    if (backslashes == tail.size()) return true;
    if (tail[backslashes] == 'x') return isHalfEncoding(tail, tail.substr(0, backslashes + 1));
    if (tail[backslashes] != 'u') return false;
    std::string_view rest = tail.substr(backslashes + 1);
    if (rest.starts_with('{')) return hexCount(rest.substr(1), rest.size()) == rest.size() - 1;
    if (hexCount(rest, kHexDigits) < kHexDigits) return hexCount(rest, kHexDigits) == rest.size();
    if (!isHighSurrogate(*unitAt(rest, 0))) return false;
    rest = rest.substr(kHexDigits);
    const size_t lowBackslashes = backslashesAt(rest, 0);
    if (lowBackslashes == rest.size()) return lowBackslashes <= backslashes;
    if (lowBackslashes != backslashes || rest[lowBackslashes] != 'u') return false;
    rest = rest.substr(lowBackslashes + 1);
    return hexCount(rest, kHexDigits) == rest.size() && rest.size() < kHexDigits;
}

}  // namespace

Character characterBeyondAscii(std::string_view text, size_t pos) {
    const char c = text[pos];
    if (c == '\\') return escapedAt(text, pos);
    if (c == '%') return percentEncodedAt(text, pos);
    size_t next = pos;
    const char32_t code = plat::codePointAt(text, pos, next);
    if (next <= pos) next = pos + 1;
    if (code == U'\uFFFD') return other(next);
    return classified(code, next);
}

int digitValue(char32_t code) {
    return plat::isAsciiDigit(code) ? static_cast<int>(code - U'0') : plat::decimalDigitValue(code);
}

bool isHalfEscape(std::string_view tail) {
    if (tail.empty()) return false;
    if (tail[0] == '%') return isHalfEncoding(tail, "%");
    return tail[0] == '\\' && isHalfJsonEscape(tail);
}

bool onlySeparatorsFrom(std::string_view text, size_t pos) {
    while (pos < text.size()) {
        if (isHalfEscape(text.substr(pos))) return true;
        const Character ch = characterAt(text, pos);
        if (ch.kind != Kind::Separator && ch.kind != Kind::Invisible) return false;
        pos = ch.end;
    }
    return true;
}

bool mayHoldCardNumber(std::string_view text) {
    size_t candidates = 0;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (plat::isAsciiDigit(c) || c == '\\' || byte >= 0xC0) {
            if (++candidates >= kMinCardDigits) return true;
        }
    }
    return false;
}

}  // namespace vemo::masking
