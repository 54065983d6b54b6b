/*
 * Byte-level helpers such as split, replaceAll and contains search the UTF-8 bytes directly, while
 * non-ASCII case mapping, trimming and canonical search rely on ICU. Text bound for ICU's string
 * functions goes through toUnicode, and mapped text comes back through toUtf8. Trimming and
 * canonical search use walkCodePoints to step through the text while keeping byte offsets. The
 * functions share no state of their own.
 */
#include "platform/foundation/Strings.h"

#include "platform/foundation/IcuText.h"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>

namespace plat {

namespace {

bool inTrimSet(UChar32 c, TrimSet set) {
    // A negative value marks an ill-formed byte sequence. It belongs to neither set, so trimming
    // stops there and the bad bytes stay in the result.
    if (c < 0) return false;
    if (set == TrimSet::WhitespacesAndNewlines) return u_isUWhiteSpace(c);
    // The tab is a control character rather than a space separator, so it needs its own test.
    return c == U'\t' || u_charType(c) == U_SPACE_SEPARATOR;
}

// ASCII maps onto ASCII under the root locale's full case mapping, letter by letter.
bool isAscii(std::string_view text) {
    // The top bit survives the OR if any byte has it, so one comparison at the end covers the
    // whole text. Empty text leaves 0 and counts as ASCII.
    unsigned char seen = 0;
    for (char c : text) seen |= static_cast<unsigned char>(c);
    return seen < 0x80;
}

}  // namespace

using icutext::toUnicode;
using icutext::toUtf8;
using icutext::walkCodePoints;

std::string toUpper(std::string_view text) {
    if (isAscii(text)) {
        std::string out(text);
        for (char& c : out)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return out;
    }
    return toUtf8(toUnicode(text).toUpper(icu::Locale::getRoot()));
}

std::string toLower(std::string_view text) {
    if (isAscii(text)) {
        std::string out(text);
        for (char& c : out)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return out;
    }
    return toUtf8(toUnicode(text).toLower(icu::Locale::getRoot()));
}

std::string trim(std::string_view text, TrimSet set) {
    // The walk goes on while the callback returns true, so begin is the byte offset where the
    // leading run of set characters ends.
    const auto begin =
        static_cast<int32_t>(walkCodePoints(text, 0, [set](int32_t c, size_t, size_t) { return inTrimSet(c, set); }));
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    int32_t end = static_cast<int32_t>(text.size());
    // Walks back one code point at a time, and moves end only once that code point is known to be
    // in the set. Stopping at begin keeps the two trims from overlapping. For "  a ", begin is 2
    // and end goes from 4 to 3, which leaves one byte, "a".
    while (end > begin) {
        int32_t previous = end;
        UChar32 c;
        U8_PREV(s, begin, previous, c);
        if (!inTrimSet(c, set)) break;
        end = previous;
    }
    return std::string(text.substr(static_cast<size_t>(begin), static_cast<size_t>(end - begin)));
}

std::vector<std::string> split(std::string_view text, std::string_view separator, bool omitEmpty, size_t maxSplits) {
    std::vector<std::string> pieces;
    size_t pieceStart = 0;
    size_t splits = 0;
    // An empty separator would be found at pieceStart again and again without advancing, so the
    // loop is skipped for it.
    if (!separator.empty() && maxSplits > 0) {
        for (size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, pieceStart)) {
            const bool keep = !(omitEmpty && at == pieceStart);
            if (keep) pieces.emplace_back(text.substr(pieceStart, at - pieceStart));
            pieceStart = at + separator.size();
            // The short circuit leaves splits unchanged for a dropped piece. With omitEmpty and
            // maxSplits 1, "a,,b" cut at "," stops after "a" and gives {"a", ",b"}.
            if (keep && ++splits == maxSplits) break;
        }
    }
    // After a trailing separator pieceStart equals the text size, so "a," gives {"a", ""}, or
    // {"a"} when empties are omitted.
    if (pieceStart < text.size() || !omitEmpty) pieces.emplace_back(text.substr(pieceStart));
    return pieces;
}

std::string beforeFirst(std::string_view text, char c) { return std::string(text.substr(0, text.find(c))); }

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
    if (from.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    size_t start = 0;
    // The search resumes after the matched bytes in the source, never in the output. Replacing
    // "aa" by "b" in "aaa" therefore gives "ba".
    for (size_t at = text.find(from); at != std::string_view::npos; at = text.find(from, start)) {
        out.append(text.substr(start, at - start)).append(to);
        start = at + from.size();
    }
    out.append(text.substr(start));
    return out;
}

bool contains(std::string_view text, std::string_view needle) { return text.find(needle) != std::string_view::npos; }
bool hasPrefix(std::string_view text, std::string_view prefix) { return text.starts_with(prefix); }
bool hasSuffix(std::string_view text, std::string_view suffix) { return text.ends_with(suffix); }

std::optional<std::pair<size_t, size_t>> findCanonical(std::string_view text, std::string_view marker, size_t from) {
    if (marker.empty() || from > text.size()) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status)) return std::nullopt;
    const icu::UnicodeString wanted = nfd->normalize(toUnicode(marker), status);
    if (U_FAILURE(status) || wanted.isEmpty()) return std::nullopt;

    // Cut the text (from `from` on) into chunks that start where NFD has a boundary (a character of
    // combining class 0 that nothing before it can combine with): the NFD of the text is then the
    // concatenation of the chunks' NFDs, and a match must start and end on chunk edges.
    struct Chunk {
        size_t byteStart;
        int32_t nfdStart;
    };
    std::vector<Chunk> chunks;
    icu::UnicodeString normalized;
    size_t chunkStart = from;
    auto closeChunk = [&](size_t end) {
        // The length is read before the append, so it is the offset at which this chunk's NFD
        // begins.
        chunks.push_back({chunkStart, normalized.length()});
        normalized.append(nfd->normalize(toUnicode(text.substr(chunkStart, end - chunkStart)), status));
        chunkStart = end;
    };
    walkCodePoints(text, from, [&](int32_t c, size_t start, size_t) {
        // An ill-formed sequence also starts a chunk. The start > chunkStart test prevents an
        // empty chunk at the very beginning.
        if (start > chunkStart && (c < 0 || nfd->hasBoundaryBefore(c))) closeChunk(start);
        return true;
    });
    if (chunkStart < text.size()) closeChunk(text.size());
    // ICU calls do nothing once status holds a failure, so one check after the loop covers each
    // normalization above.
    if (U_FAILURE(status)) return std::nullopt;
    // This end marker has no text of its own. It gives a match reaching the end of the text an
    // edge to land on, and the loop below does not try it as a start.
    chunks.push_back({text.size(), normalized.length()});

    for (size_t k = 0; k + 1 < chunks.size(); ++k) {
        const int32_t start = chunks[k].nfdStart;
        const int32_t end = start + wanted.length();
        // Chunk starts do not decrease, so once the marker no longer fits, it fits at no later
        // chunk either.
        if (end > normalized.length()) break;
        if (normalized.compare(start, wanted.length(), wanted) != 0) continue;
        // Looks for a chunk that begins exactly where the match ends. In "e" + U+0301 the marker
        // "e" ends at NFD offset 1, but the next edge is 2, so it is refused. The marker "é" ends
        // at 2 and gives bytes {0, 3}.
        auto edge = std::lower_bound(chunks.begin() + static_cast<std::ptrdiff_t>(k) + 1, chunks.end(), end,
                                     [](const Chunk& chunk, int32_t at) { return chunk.nfdStart < at; });
        if (edge != chunks.end() && edge->nfdStart == end) return std::make_pair(chunks[k].byteStart, edge->byteStart);
    }
    return std::nullopt;
}

}  // namespace plat
