#pragma once
// The input mask every typed card number passes through: lays a text over a formatting pattern,
// taking the text's characters that fit the pattern's slots, copying the pattern's other characters
// in between and dropping the rest. `finalText` keeps the formatted text followed by the still
// unfilled rest of the pattern.
//
// Pattern characters (compared exactly, "x" or "#" are plain characters):
//   "X"  formatString: one ASCII digit 0-9;  formatStringMixed: any character but a line terminator
//   "*"  formatString: a character holding an ASCII letter (a letter with combining marks counts,
//        a precomposed accented letter does not);  formatStringMixed: copied like any other
//   any other character is copied into the result, but only while some text remains to be laid.
// Texts and patterns are walked one user-perceived character (extended grapheme cluster) at a
// time. A text character that does not fit its slot is dropped without using the slot; once the
// pattern is full the rest of the text is dropped. The result never has more characters than the
// pattern. `formatString` first removes every non-word character of the text ("\W": spaces, dashes,
// dots go; letters and digits of every script and "_" stay, and then fill no "X" slot).
//
// `finalText` is the overlay of the formatted text on the pattern counted in UTF-8 bytes: the text
// followed by the pattern from the text's byte length on (the whole pattern for an empty text, ""
// when the text is longer than the pattern in bytes). The system's patterns are ASCII.
//
// Use: make one per call (`XWCustomMask mask; mask.setFormattingPattern(brandMask);
// shown = mask.formatString(text);`). Plain value object, no locking: one thread at a time.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vemo {

class XWCustomMask {
public:
    explicit XWCustomMask(std::string formattingPattern = "");

    const std::string& formattingPattern() const { return formattingPattern_; }
    // Stores the pattern and lays the present `finalText` over it again: the old finalText, cleaned
    // of non-word characters, is formatted under the new pattern (its unfilled "X" placeholders are
    // letters, so they may fill "*" slots, never "X" slots). An empty pattern gives an empty
    // finalText; an absent finalText counts as empty.
    void setFormattingPattern(std::string pattern);

    // The last formatted text followed by the rest of the pattern; the pattern itself after
    // construction.
    std::optional<std::string> finalText;

    // Strict walk over the cleaned text. With an empty pattern returns the text unchanged and leaves
    // finalText alone.
    std::string formatString(std::string_view text);
    // Mixed walk over the text as given (no cleaning). Empty pattern: as formatString.
    std::string formatStringMixed(std::string_view text);

private:
    enum class Mode { strict, mixed };
    std::string format(std::string_view text, Mode mode);
    std::string addPatternToString(std::string_view formatted) const;

    std::string formattingPattern_;
};

// The string with every match of `pattern` (compiled case-insensitively, ICU syntax) replaced by
// `replaceWith` ("$n" stands for a group, "\" escapes); the string unchanged when the pattern does
// not compile.
std::string stringByRemovingRegexMatches(std::string_view string, std::string_view pattern,
                                         std::string_view replaceWith = "");

// The texts of all matches of `regex` (no options) in `text`, in order. A pattern that does not
// compile writes "invalid regex: <reason>" to the console and gives no match.
std::vector<std::string> matchesForRegexInText(std::string_view regex, std::string_view text);

}  // namespace vemo
