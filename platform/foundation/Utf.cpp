#include "platform/foundation/Utf.h"

#include "platform/foundation/IcuText.h"

#include <unicode/brkiter.h>
#include <unicode/utext.h>
#include <unicode/utf16.h>

#include <memory>
#include <vector>

namespace plat {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

std::string_view view(const Bytes& bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

// One character breaker per thread: creating one loads ICU's rules, which is what costs.
icu::BreakIterator& characterBreaker() {
    thread_local std::unique_ptr<icu::BreakIterator> breaker = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status) || !made) std::abort();  // ICU data missing: nothing can work
        return made;
    }();
    return *breaker;
}

// Byte offsets of the grapheme-cluster boundaries, 0 and text.size() included (just {0} for "").
std::vector<size_t> graphemeBoundaries(std::string_view text) {
    std::vector<size_t> bounds{0};
    if (text.empty()) return bounds;
    UErrorCode status = U_ZERO_ERROR;
    UText* utext = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
    icu::BreakIterator& breaker = characterBreaker();
    breaker.setText(utext, status);  // native indices of a UTF-8 UText are byte offsets
    if (U_SUCCESS(status)) {
        for (int32_t b = breaker.next(); b != icu::BreakIterator::DONE; b = breaker.next())
            bounds.push_back(static_cast<size_t>(b));
    }
    static const icu::UnicodeString nothing;
    breaker.setText(nothing);  // keep no reference to `text` once we return
    utext_close(utext);
    if (bounds.back() != text.size()) bounds.push_back(text.size());
    return bounds;
}

}  // namespace

using icutext::toUnicode;
using icutext::toUtf8;
using icutext::walkCodePoints;

bool isValidUtf8(std::string_view bytes) {
    return walkCodePoints(bytes, 0, [](int32_t c, size_t, size_t) { return c >= 0; }) == bytes.size();
}
bool isValidUtf8(const Bytes& bytes) { return isValidUtf8(view(bytes)); }

std::optional<std::string> decodeUtf8Strict(std::string_view bytes) {
    if (!isValidUtf8(bytes)) return std::nullopt;
    return std::string(bytes);
}
std::optional<std::string> decodeUtf8Strict(const Bytes& bytes) { return decodeUtf8Strict(view(bytes)); }

std::string decodeUtf8Lossy(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    walkCodePoints(bytes, 0, [&](int32_t c, size_t start, size_t end) {
        out.append(c < 0 ? kReplacement : bytes.substr(start, end - start));
        return true;
    });
    return out;
}
std::string decodeUtf8Lossy(const Bytes& bytes) { return decodeUtf8Lossy(view(bytes)); }

size_t graphemeCount(std::string_view text) { return graphemeBoundaries(text).size() - 1; }

std::string graphemeSlice(std::string_view text, size_t from, size_t to) {
    const auto bounds = graphemeBoundaries(text);
    const size_t count = bounds.size() - 1;
    if (to > count) to = count;
    if (from >= to) return {};
    return std::string(text.substr(bounds[from], bounds[to] - bounds[from]));
}

std::string lastGraphemes(std::string_view text, size_t n) {
    const auto bounds = graphemeBoundaries(text);
    const size_t count = bounds.size() - 1;
    if (n >= count) return std::string(text);
    return std::string(text.substr(bounds[count - n]));
}

void forEachGrapheme(std::string_view text, const std::function<void(std::string_view)>& fn) {
    const auto bounds = graphemeBoundaries(text);
    for (size_t i = 0; i + 1 < bounds.size(); ++i) fn(text.substr(bounds[i], bounds[i + 1] - bounds[i]));
}

size_t utf16Length(std::string_view text) {
    size_t units = 0;
    walkCodePoints(text, 0, [&](int32_t c, size_t, size_t) {
        units += c > 0xFFFF ? 2 : 1;  // an ill-formed subpart reads as U+FFFD: one unit
        return true;
    });
    return units;
}

std::optional<std::string> replaceUtf16Range(std::string_view text, size_t location, size_t length,
                                             std::string_view replacement) {
    icu::UnicodeString units = toUnicode(text);
    const size_t total = static_cast<size_t>(units.length());
    if (location > total || length > total - location) return std::nullopt;
    auto splitsPair = [&](size_t at) {
        return at > 0 && at < total && U16_IS_LEAD(units.charAt(static_cast<int32_t>(at - 1))) &&
               U16_IS_TRAIL(units.charAt(static_cast<int32_t>(at)));
    };
    if (splitsPair(location) || splitsPair(location + length)) return std::nullopt;
    units.replace(static_cast<int32_t>(location), static_cast<int32_t>(length), toUnicode(replacement));
    return toUtf8(units);
}

std::string utf8Suffix(std::string_view text, size_t byteOffset) {
    if (byteOffset >= text.size()) return {};
    return decodeUtf8Lossy(text.substr(byteOffset));
}

}  // namespace plat
