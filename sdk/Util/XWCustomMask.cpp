/*
 * Fits text into a pattern slot by slot: in strict mode "X" takes a digit and "*" a letter, and
 * other pattern characters are written out as they stand. Both public formatters run the same
 * walk, which returns the filled part and stores in finalText that part followed by the rest of
 * the pattern. Setting a new pattern sends finalText through the walk again, so digits already
 * entered carry over. The two free regex functions stand apart from this.
 */
#include "sdk/Util/XWCustomMask.h"

#include "platform/foundation/Console.h"
#include "platform/foundation/Once.h"
#include "platform/foundation/Regex.h"
#include "platform/foundation/Utf.h"

#include <utility>

namespace vemo {

namespace {

// The three expressions of the walk, compiled once (they always compile).
plat::Once<std::optional<plat::Regex>> nonWordRegex([] {
    return plat::Regex::compile("\\W", plat::RegexFlags::CaseInsensitive);
});
plat::Once<std::optional<plat::Regex>> letterRegex([] { return plat::Regex::compile("[a-zA-Z]"); });
plat::Once<std::optional<plat::Regex>> anyCharacterRegex([] { return plat::Regex::compile("."); });

bool isAscii(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// ASCII text without CR LF has one character per byte: the common case (digits, ASCII patterns)
// skips the grapheme walk.
std::vector<std::string> graphemes(std::string_view text) {
    std::vector<std::string> out;
    if (isAscii(text) && text.find("\r\n") == std::string_view::npos) {
        out.reserve(text.size());
        for (char c : text) out.emplace_back(1, c);
        return out;
    }
    plat::forEachGrapheme(text, [&](std::string_view cluster) { out.emplace_back(cluster); });
    return out;
}

bool isOneAsciiDigit(const std::string& cluster) { return cluster.size() == 1 && isAsciiDigit(cluster[0]); }

// "[a-zA-Z]" found in the character.
bool holdsAsciiLetter(const std::string& cluster) {
    if (cluster.size() == 1) return isAsciiLetter(cluster[0]);
    const auto& regex = letterRegex.get();
    return regex && regex->find(cluster);
}

// "." found in the character: anything but a character made of line terminators only.
bool holdsNonTerminator(const std::string& cluster) {
    if (cluster.size() == 1)
        return cluster[0] != '\n' && cluster[0] != '\v' && cluster[0] != '\f' && cluster[0] != '\r';
    const auto& regex = anyCharacterRegex.get();
    return regex && regex->find(cluster);
}

// Without its non-word characters ("\W"); for ASCII the word characters are letters, digits and "_".
std::string alfanumericOnly(std::string_view text) {
    if (isAscii(text)) {
        std::string out;
        out.reserve(text.size());
        for (char c : text) {
            if (isAsciiLetter(c) || isAsciiDigit(c) || c == '_') out += c;
        }
        return out;
    }
    const auto& regex = nonWordRegex.get();
    return regex ? regex->replaceAll(text, "") : std::string(text);
}

}  // namespace

std::string stringByRemovingRegexMatches(std::string_view string, std::string_view pattern,
                                         std::string_view replaceWith) {
    // An invalid pattern leaves the text unchanged. Case is ignored, so "[a-z]" also matches "A",
    // unlike in matchesForRegexInText.
    const auto regex = plat::Regex::compile(pattern, plat::RegexFlags::CaseInsensitive);
    if (!regex) return std::string(string);
    return regex->replaceAll(string, replaceWith);
}

std::vector<std::string> matchesForRegexInText(std::string_view regex, std::string_view text) {
    std::string reason;
    const auto compiled = plat::Regex::compile(regex, plat::RegexFlags::None, &reason);
    if (!compiled) {
        plat::Console::print({"invalid regex: " + reason});
        return {};
    }
    return compiled->allMatches(text);
}

// finalText copies the argument that formattingPattern_ then moves from. Members are initialised
// in the order of their declaration, not of this list, so finalText has to be declared first.
XWCustomMask::XWCustomMask(std::string formattingPattern)
    : finalText(formattingPattern), formattingPattern_(std::move(formattingPattern)) {}

void XWCustomMask::setFormattingPattern(std::string pattern) {
    formattingPattern_ = std::move(pattern);
    // finalText still holds literals and unfilled slots. "12/XX" under the new pattern "XX-XX" is
    // stripped to "12XX"; the letters do not fit digit slots, so the walk returns "12-" and
    // finalText becomes "12-XX".
    const std::string formatted = formatString(alfanumericOnly(finalText.value_or("")));
    finalText = formatted.empty() ? formattingPattern_ : addPatternToString(formatted);
}

std::string XWCustomMask::formatString(std::string_view text) { return format(text, Mode::strict); }

std::string XWCustomMask::formatStringMixed(std::string_view text) { return format(text, Mode::mixed); }

std::string XWCustomMask::format(std::string_view text, Mode mode) {
    // Without a pattern the text comes back as it is and finalText keeps its last value.
    if (formattingPattern_.empty()) return std::string(text);
    const std::vector<std::string> pattern = graphemes(formattingPattern_);
    // Strict mode strips separators first, so "12/31" and "1231" give the same result; mixed mode
    // keeps every character as input.
    const std::vector<std::string> input = graphemes(mode == Mode::strict ? alfanumericOnly(text) : std::string(text));

    std::string result;
    size_t p = 0;
    for (size_t i = 0; i < input.size();) {
        if (p >= pattern.size()) {
            ++i;  // pattern full: the rest of the text is dropped
            continue;
        }
        const std::string& slot = pattern[p];
        const std::string& character = input[i];
        if (slot == "X") {
            const bool fits = mode == Mode::strict ? isOneAsciiDigit(character) : holdsNonTerminator(character);
            if (fits) {
                result += character;
                ++p;
            }
            // A character that does not fit is used up while the slot stays open: "1a2" in "XX"
            // gives "12".
            ++i;
        } else if (slot == "*" && mode == Mode::strict) {
            if (holdsAsciiLetter(character)) {
                result += character;
                ++p;
            }
            ++i;
        } else {
            // A literal uses up no input, so the same character meets the next slot: "1231" in
            // "XX/XX" gives "12/31". With only "12" the walk ends before the slash is written. In
            // mixed mode "*" lands here too.
            result += slot;
            ++p;
        }
    }
    finalText = addPatternToString(result);
    return result;
}

std::string XWCustomMask::addPatternToString(std::string_view formatted) const {
    if (formatted.empty()) return formattingPattern_;
    const size_t n = plat::utf8Length(formatted);
    // Text longer than the pattern leaves no tail to add and gives the empty text. Otherwise "12"
    // with "XX/XX" has length 2 and gets "/XX" appended.
    if (n > plat::utf8Length(formattingPattern_)) return "";
    return std::string(formatted) + plat::utf8Suffix(formattingPattern_, n);
}

}  // namespace vemo
