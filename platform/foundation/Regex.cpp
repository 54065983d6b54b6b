/*
 * Runs regular expressions over UTF-8 text by handing the work to ICU. Compiling yields one
 * pattern that copies of a Regex share; a query converts its input to ICU's string, makes a
 * matcher over it and turns the answer into plain C++ values. Queries do not report ICU failures:
 * the caller gets false, the matches gathered so far or the unchanged text.
 */
#include "platform/foundation/Regex.h"

#include "platform/foundation/IcuText.h"

#include <unicode/regex.h>
#include <unicode/utypes.h>

namespace plat {

struct Regex::Impl {
    std::string pattern;
    std::unique_ptr<icu::RegexPattern> compiled;  // only const use after construction: thread-safe
};

namespace {

// A matcher of its own over `input` (which must outlive it); null only when ICU runs out of memory.
std::unique_ptr<icu::RegexMatcher> matcherFor(const icu::RegexPattern& pattern, const icu::UnicodeString& input) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(pattern.matcher(input, status));
    if (U_FAILURE(status)) return nullptr;
    return matcher;
}

}  // namespace

using icutext::toUnicode;
using icutext::toUtf8;

std::optional<Regex> Regex::compile(std::string_view pattern, RegexFlags flags, std::string* errorDescription) {
    uint32_t icuFlags = 0;
    // RegexFlags bits are not ICU's own, so each needs its mapping here; an unmapped bit is
    // ignored.
    if (hasFlag(flags, RegexFlags::CaseInsensitive)) icuFlags |= UREGEX_CASE_INSENSITIVE;
    UParseError where{};
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexPattern> compiled(
        icu::RegexPattern::compile(toUnicode(pattern), icuFlags, where, status));
    if (U_FAILURE(status) || !compiled) {
        if (errorDescription) {
            *errorDescription = std::string(u_errorName(status)) + " in pattern \"" + std::string(pattern) + "\"";
            // `where` starts zeroed: with no position from ICU the text ends after the pattern.
            if (where.line > 0 || where.offset > 0)
                *errorDescription +=
                    " at line " + std::to_string(where.line) + ", offset " + std::to_string(where.offset);
        }
        return std::nullopt;
    }
    auto impl = std::make_shared<Impl>();
    impl->pattern = std::string(pattern);
    impl->compiled = std::move(compiled);
    // Becomes a pointer to const here: copies of the Regex share this Impl and cannot change it.
    return Regex(std::move(impl));
}

// The reference points into the shared Impl, so it lives only as long as some copy of this Regex.
const std::string& Regex::pattern() const { return impl_->pattern; }

bool Regex::fullMatch(std::string_view text) const {
    const icu::UnicodeString input = toUnicode(text);
    auto matcher = matcherFor(*impl_->compiled, input);
    if (!matcher) return false;
    UErrorCode status = U_ZERO_ERROR;
    // Must consume the whole input: `[0-9]+` accepts `12` but not `12a`, which find accepts.
    const bool matched = matcher->matches(status);
    return U_SUCCESS(status) && matched;
}

bool Regex::find(std::string_view text) const {
    const icu::UnicodeString input = toUnicode(text);
    auto matcher = matcherFor(*impl_->compiled, input);
    if (!matcher) return false;
    UErrorCode status = U_ZERO_ERROR;
    const bool found = matcher->find(status);
    return U_SUCCESS(status) && found;
}

size_t Regex::countMatches(std::string_view text) const {
    const icu::UnicodeString input = toUnicode(text);
    auto matcher = matcherFor(*impl_->compiled, input);
    if (!matcher) return 0;
    // Matches do not overlap: `aa` in `aaaaa` counts 2, at offsets 0 and 2. A failing status ends
    // the loop and leaves the count so far.
    size_t count = 0;
    UErrorCode status = U_ZERO_ERROR;
    while (matcher->find(status) && U_SUCCESS(status)) ++count;  // find() steps past an empty match
    return count;
}

std::vector<std::string> Regex::allMatches(std::string_view text) const {
    std::vector<std::string> matches;
    const icu::UnicodeString input = toUnicode(text);
    auto matcher = matcherFor(*impl_->compiled, input);
    if (!matcher) return matches;
    UErrorCode status = U_ZERO_ERROR;
    while (matcher->find(status) && U_SUCCESS(status)) {
        // Group 0, the whole match; capture groups are not returned: `(a)b` over `abab` gives `ab`
        // twice.
        const icu::UnicodeString group = matcher->group(status);
        if (U_FAILURE(status)) break;
        matches.push_back(toUtf8(group));
    }
    return matches;
}

std::string Regex::replaceAll(std::string_view text, std::string_view templ) const {
    const icu::UnicodeString input = toUnicode(text);
    auto matcher = matcherFor(*impl_->compiled, input);
    if (!matcher) return std::string(text);
    UErrorCode status = U_ZERO_ERROR;
    // With pattern `(a)(b)`, the template `$2$1` turns `xab` into `xba`.
    const icu::UnicodeString replaced = matcher->replaceAll(toUnicode(templ), status);
    if (U_FAILURE(status)) return std::string(text);
    return toUtf8(replaced);
}

}  // namespace plat
