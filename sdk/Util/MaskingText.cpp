#include "sdk/Util/MaskingText.h"

#include "platform/foundation/CharClass.h"
#include "platform/foundation/Utf.h"

namespace vemo::masking {

namespace {

constexpr size_t kMinCardDigits = 12;
constexpr size_t kUnicodeEscapeBytes = 6;  // "\uXXXX"
constexpr size_t kPercentEscapeBytes = 3;  // "%XX"

// Separators that also split lists, words and encoded text (newlines, commas, underscores, plus
// signs, the quotes around a list's texts); their percent-encoded forms are weak too.
bool isWeakSeparator(char32_t c) {
    return c == U'\n' || c == U'\r' || c == U',' || c == U'_' || c == U'+' || c == U'"';
}

bool isSeparator(char32_t c) {
    if (isWeakSeparator(c)) return true;
    switch (c) {
    case U' ':
    case U'\t':
    case U'-':
    case U'.':
    case U'/':
    case U'\u00A0':  // no-break space
    case U'\u2007':  // figure space
    case U'\u202F':  // narrow no-break space
    case U'\u3000':  // ideographic space
    case U'\u2010':  // hyphen
    case U'\u2011':  // non-breaking hyphen
    case U'\u2012':  // figure dash
    case U'\u2013':  // en dash
    case U'\u2014':  // em dash
    case U'\u2015':  // horizontal bar
    case U'\u2212':  // minus sign
    case U'\uFE58':  // small em dash
    case U'\uFE63':  // small hyphen-minus
    case U'\uFF0D':  // full-width hyphen-minus
    case U'\uFF0E':  // full-width full stop
    case U'\uFF0F':  // full-width solidus
    case U'\u2044':  // fraction slash
    case U'\u2215':  // division slash
        return true;
    default: return c >= U'\u2000' && c <= U'\u200A';  // the typographic spaces
    }
}

Kind kindOf(char32_t c) {
    if (plat::decimalDigitValue(c) >= 0) return Kind::Digit;
    return isSeparator(c) ? Kind::Separator : Kind::Other;
}

Character separatorOrOther(char32_t code, size_t end) {
    if (!isSeparator(code)) return {Kind::Other, end, code};
    return {Kind::Separator, end, code, isWeakSeparator(code)};
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool allHex(std::string_view text) {
    for (char c : text) {
        if (hexValue(c) < 0) return false;
    }
    return true;
}

}  // namespace

Character characterAt(std::string_view text, size_t pos) {
    const char c = text[pos];
    if (c == '\\' && pos + 1 < text.size()) {
        const char escaped = text[pos + 1];
        if (escaped == 't') return separatorOrOther(U'\t', pos + 2);
        if (escaped == 'n') return separatorOrOther(U'\n', pos + 2);
        if (escaped == 'r') return separatorOrOther(U'\r', pos + 2);
        if (escaped == '/') return separatorOrOther(U'/', pos + 2);
        if (escaped == 'u' && pos + kUnicodeEscapeBytes <= text.size()) {
            char32_t code = 0;
            for (size_t i = pos + 2; i < pos + kUnicodeEscapeBytes; ++i) {
                const int value = hexValue(text[i]);
                if (value < 0) return {Kind::Other, pos + 1};
                code = code * 16 + static_cast<char32_t>(value);
            }
            if (kindOf(code) == Kind::Digit) return {Kind::Digit, pos + kUnicodeEscapeBytes, code};
            return separatorOrOther(code, pos + kUnicodeEscapeBytes);
        }
        return {Kind::Other, pos + 1};
    }
    if (c == '%' && pos + kPercentEscapeBytes <= text.size()) {
        const int high = hexValue(text[pos + 1]);
        const int low = hexValue(text[pos + 2]);
        const auto code = static_cast<char32_t>(high * 16 + low);
        if (high >= 0 && low >= 0 && high < 8 && isSeparator(code)) {
            return {Kind::Separator, pos + kPercentEscapeBytes, code, true};
        }
        return {Kind::Other, pos + 1};
    }
    if (static_cast<unsigned char>(c) < 0x80) {
        const auto code = static_cast<char32_t>(c);
        if (plat::isAsciiDigit(c)) return {Kind::Digit, pos + 1, code};
        return separatorOrOther(code, pos + 1);
    }
    size_t next = pos;
    const char32_t code = plat::codePointAt(text, pos, next);
    if (next <= pos) next = pos + 1;
    if (code == U'\uFFFD') return {Kind::Other, next};
    if (kindOf(code) == Kind::Digit) return {Kind::Digit, next, code};
    return separatorOrOther(code, next);
}

int digitValue(char32_t code) {
    return plat::isAsciiDigit(code) ? static_cast<int>(code - U'0') : plat::decimalDigitValue(code);
}

bool isHalfEscape(std::string_view tail) {
    if (tail.empty()) return false;
    if (tail[0] == '%') return tail.size() < kPercentEscapeBytes && allHex(tail.substr(1));
    if (tail[0] != '\\') return false;
    if (tail.size() == 1) return true;
    return tail[1] == 'u' && tail.size() < kUnicodeEscapeBytes && allHex(tail.substr(2));
}

bool onlySeparatorsFrom(std::string_view text, size_t pos) {
    while (pos < text.size()) {
        if (isHalfEscape(text.substr(pos))) return true;
        const Character ch = characterAt(text, pos);
        if (ch.kind != Kind::Separator) return false;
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
