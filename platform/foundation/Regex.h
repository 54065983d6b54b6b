#pragma once
// Regular expressions with ICU's syntax and meanings (icu::RegexPattern / RegexMatcher, UTF-16
// inside; inputs and results are UTF-8):
//  - `.` matches any character except the line terminators U+000A–000D, U+0085, U+2028, U+2029;
//  - `\b` is the simple word boundary over `\w`, `\W` is "not a word character", `\d` is any Unicode
//    decimal digit, `[a-zA-Z]` is ASCII letters only; with CaseInsensitive, ICU's case closure adds
//    the Kelvin sign U+212A and the long s U+017F to it;
//  - no multi-line mode: `^` anchors at the start of the input, `$` at its end and also just before
//    a line terminator that ends the input (so `find` of "^[0-9]+$" succeeds on "123\n");
//    `fullMatch` is not affected: it must consume the whole input, terminator included.
// Compile a pattern once and keep the Regex (e.g. in a `plat::Once`) when it is used repeatedly:
// compiling is the expensive part; a Regex is a cheap, copyable handle to the compiled pattern.
// Thread-safety: a compiled Regex is immutable and may be used from several threads at once; each
// call creates its own ICU matcher.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Export.h"

namespace plat {

enum class RegexFlags : unsigned {
    None = 0,
    CaseInsensitive = 1u << 0,
};
constexpr RegexFlags operator|(RegexFlags a, RegexFlags b) {
    return static_cast<RegexFlags>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool hasFlag(RegexFlags set, RegexFlags flag) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(flag)) != 0;
}

class PLAT_EXPORT Regex {
public:
    // Compiles `pattern`. On failure returns nullopt and, when `errorDescription` is given, stores
    // ICU's error text there (error name, line and offset of the fault).
    static std::optional<Regex> compile(std::string_view pattern, RegexFlags flags = RegexFlags::None,
                                        std::string* errorDescription = nullptr);

    // The pattern text as given to compile.
    const std::string& pattern() const;

    // The whole text matches (anchored at both ends), as NSPredicate "SELF MATCHES".
    bool fullMatch(std::string_view text) const;

    // Some part of the text matches.
    bool find(std::string_view text) const;

    // Number of non-overlapping matches, left to right (an empty match advances by one character).
    size_t countMatches(std::string_view text) const;

    // The texts of all non-overlapping matches, in order.
    std::vector<std::string> allMatches(std::string_view text) const;

    // Every non-overlapping match replaced by `templ` in ICU's template syntax: "$n" (or "${name}")
    // is the text of group n, "\" escapes the next character ("\$" is a dollar). A template that
    // names a group the pattern lacks leaves the text unchanged.
    std::string replaceAll(std::string_view text, std::string_view templ) const;

private:
    struct Impl;
    explicit Regex(std::shared_ptr<const Impl> impl) : impl_(std::move(impl)) {}
    std::shared_ptr<const Impl> impl_;
};

}  // namespace plat
