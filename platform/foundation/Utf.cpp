/*
 * Checks and repairs UTF-8, cuts text into grapheme clusters and edits it by UTF-16 positions. The
 * cluster functions build a GraphemeClusters, which records byte boundaries once and then answers
 * slices from them, with a shortcut for text whose clusters are single bytes. The overloads taking
 * Bytes view the same memory as characters and forward. ICU's character breaker is reused within a
 * thread, so each use must detach it from the text before returning.
 */
#include "platform/foundation/Utf.h"

#include "platform/foundation/IcuText.h"
#include "platform/foundation/Permanent.h"

#include <unicode/brkiter.h>
#include <unicode/utext.h>
#include <unicode/utf16.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace plat {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Borrows the bytes without copying, so the view is good only while they live unchanged.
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
        // Iteration starts at boundary 0, which is already in the list, so next() reports only the
        // later ones.
        for (int32_t b = breaker.next(); b != icu::BreakIterator::DONE; b = breaker.next())
            bounds.push_back(static_cast<size_t>(b));
    }
    // The breaker keeps referring to the string it is given. A local string here would be gone by
    // the next use of the breaker.
    static const plat::Permanent<icu::UnicodeString> nothing;
    breaker.setText(*nothing);  // keep no reference to `text` once we return
    utext_close(utext);
    // If ICU failed, the list is still {0}. Adding the size makes the whole text one cluster, and
    // the last boundary is the text's end either way.
    if (bounds.back() != text.size()) bounds.push_back(text.size());
    return bounds;
}

// Whether every cluster of the text is one byte: ASCII only (a byte of ASCII is a code point with
// no extending or prepending property) and no CR LF, the one ASCII pair that forms a cluster.
bool clustersAreBytes(std::string_view text) {
    unsigned char seen = 0;
    for (char c : text) seen |= static_cast<unsigned char>(c);
    return seen < 0x80 && text.find("\r\n") == std::string_view::npos;
}

}  // namespace

GraphemeClusters::GraphemeClusters(std::string_view text) : text_(text) {
    // An empty bounds_ means that cluster and byte indexes are the same, which slice relies on.
    // "a\r\nb" takes the other way and gets {0, 1, 3, 4}.
    if (!clustersAreBytes(text)) bounds_ = graphemeBoundaries(text);
}

std::string_view GraphemeClusters::slice(size_t from, size_t to) const {
    const size_t total = count();
    // Clamping first lets callers pass an end beyond the text, and a start at or past the end
    // gives an empty view. With bounds {0, 1, 3, 4}, slice(1, 2) covers bytes 1 to 3, the CR LF
    // pair.
    if (to > total) to = total;
    if (from >= to) return {};
    if (bounds_.empty()) return text_.substr(from, to - from);
    return text_.substr(bounds_[from], bounds_[to] - bounds_[from]);
}

using icutext::toUnicode;
using icutext::toUtf8;
using icutext::walkCodePoints;

bool isValidUtf8(std::string_view bytes) {
    // ASCII runs are skipped eight bytes at a step; each other sequence is read as a code point.
    const auto* s = reinterpret_cast<const uint8_t*>(bytes.data());
    const int64_t length = static_cast<int64_t>(bytes.size());
    int64_t i = 0;
    while (i < length) {
        for (uint64_t word; i + 8 <= length; i += 8) {
            // memcpy allows a read from any alignment. The mask tests the top bit of all eight
            // bytes, so byte order does not matter.
            std::memcpy(&word, s + i, sizeof word);
            if (word & 0x8080808080808080u) break;
        }
        // The word loop may stop exactly at the end, where reading s[i] would run past the text.
        if (i == length) break;
        if (s[i] < 0x80) {
            ++i;
            continue;
        }
        UChar32 c;
        // Moves i past the sequence and sets c negative if it is ill-formed, which includes one
        // cut off by the end of the text.
        U8_NEXT(s, i, length, c);
        if (c < 0) return false;
    }
    return true;
}
bool isValidUtf8(const Bytes& bytes) { return isValidUtf8(view(bytes)); }

std::optional<std::string> decodeUtf8Strict(std::string_view bytes) {
    if (!isValidUtf8(bytes)) return std::nullopt;
    return std::string(bytes);
}
std::optional<std::string> decodeUtf8Strict(const Bytes& bytes) { return decodeUtf8Strict(view(bytes)); }

std::string decodeUtf8Lossy(std::string_view bytes) {
    std::string out;
    // Only a starting size: a replaced byte grows to three, so "a\xFFb" comes out five bytes long.
    out.reserve(bytes.size());
    walkCodePoints(bytes, 0, [&](int32_t c, size_t start, size_t end) {
        out.append(c < 0 ? kReplacement : bytes.substr(start, end - start));
        return true;
    });
    return out;
}
std::string decodeUtf8Lossy(const Bytes& bytes) { return decodeUtf8Lossy(view(bytes)); }

size_t graphemeCount(std::string_view text) { return GraphemeClusters(text).count(); }

std::string graphemeSlice(std::string_view text, size_t from, size_t to) {
    return std::string(GraphemeClusters(text).slice(from, to));
}

std::string lastGraphemes(std::string_view text, size_t n) {
    const GraphemeClusters clusters(text);
    const size_t count = clusters.count();
    // This also keeps count - n from wrapping below zero. With 5 clusters and n = 2, the suffix
    // starts at cluster 3.
    if (n >= count) return std::string(text);
    return std::string(clusters.suffix(count - n));
}

void forEachGrapheme(std::string_view text, const std::function<void(std::string_view)>& fn) {
    // Boundaries are found once, before the loop, rather than again for each cluster.
    const GraphemeClusters clusters(text);
    for (size_t i = 0; i < clusters.count(); ++i) fn(clusters.slice(i, i + 1));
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
    // The order of the tests matters: total - location can't wrap once location is known to fit,
    // and location + length is never computed on unchecked values.
    if (location > total || length > total - location) return std::nullopt;
    // True when the position falls between the two halves of a surrogate pair. In "a😀b" position 2
    // does, so an edit starting there is refused, while location 1 with length 2 replaces the
    // whole emoji.
    auto splitsPair = [&](size_t at) {
        return at > 0 && at < total && U16_IS_LEAD(units.charAt(static_cast<int32_t>(at - 1))) &&
               U16_IS_TRAIL(units.charAt(static_cast<int32_t>(at)));
    };
    if (splitsPair(location) || splitsPair(location + length)) return std::nullopt;
    units.replace(static_cast<int32_t>(location), static_cast<int32_t>(length), toUnicode(replacement));
    return toUtf8(units);
}

char32_t codePointAt(std::string_view text, size_t pos, size_t& next) {
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    auto i = static_cast<int32_t>(pos);
    UChar32 c;
    // Reads a byte before any bounds test, so pos must be below the text size. It advances past
    // ill-formed input as well, so a caller looping on next makes progress.
    U8_NEXT(s, i, static_cast<int32_t>(text.size()), c);
    next = static_cast<size_t>(i);
    return c < 0 ? U'\uFFFD' : static_cast<char32_t>(c);
}

std::string utf8Suffix(std::string_view text, size_t byteOffset) {
    if (byteOffset >= text.size()) return {};
    // The offset may fall inside a character. The stray bytes then turn into U+FFFD, as for "é"
    // from offset 1.
    return decodeUtf8Lossy(text.substr(byteOffset));
}

std::string_view utf8Prefix(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    // Steps back while the first byte left out is a continuation byte, so no character is cut in
    // two. "aé" with a limit of 2 gives "a". If the first character alone exceeds the limit, the
    // result is empty.
    size_t cut = maxBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut);
}

}  // namespace plat
