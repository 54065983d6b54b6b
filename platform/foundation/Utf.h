#pragma once
// UTF-8 text and its units. Strings are UTF-8 `std::string` everywhere; the other ways of counting
// a text are computed here on demand, never stored:
//  - grapheme clusters (what a user sees as one character; extended clusters of UAX #29 through ICU's
//    character BreakIterator: CR LF is one, a letter with its combining marks is one) for lengths;
//  - UTF-16 code units for edit ranges (the NSRange convention of text-field edits);
//  - UTF-8 bytes for byte lengths.
// Functions that take text expect UTF-8; an ill-formed sequence met anyway is read as U+FFFD (one per
// maximal ill-formed subpart), so nothing here fails on bad input unless it says so.
// Thread-safety: every function may be called from any thread.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/Export.h"

namespace plat {

// --- decoding bytes ------------------------------------------------------------------------------

// True when the bytes are well-formed UTF-8 (no overlongs, no surrogates, nothing above U+10FFFF).
PLAT_EXPORT bool isValidUtf8(std::string_view bytes);
PLAT_EXPORT bool isValidUtf8(const Bytes& bytes);

// The bytes as text when they are well-formed UTF-8; nullopt on any ill-formed sequence.
PLAT_EXPORT std::optional<std::string> decodeUtf8Strict(std::string_view bytes);
PLAT_EXPORT std::optional<std::string> decodeUtf8Strict(const Bytes& bytes);

// The bytes as text, each maximal ill-formed subsequence replaced by U+FFFD (Unicode's "maximal
// subpart" practice, as ICU and the WHATWG decoder do). Never fails.
PLAT_EXPORT std::string decodeUtf8Lossy(std::string_view bytes);
PLAT_EXPORT std::string decodeUtf8Lossy(const Bytes& bytes);

// --- grapheme clusters ---------------------------------------------------------------------------

// The clusters of one text, found in one pass: their count and any slice by cluster indices with
// no further pass. A text of ASCII only with no CR LF pair has one cluster per byte and needs no
// pass at all. Holds a view of the text, which must outlive it.
class PLAT_EXPORT GraphemeClusters {
public:
    explicit GraphemeClusters(std::string_view text);

    size_t count() const { return bounds_.empty() ? text_.size() : bounds_.size() - 1; }
    // The clusters [from, to) (both clamped to the count; empty when from >= to), a view into the text.
    std::string_view slice(size_t from, size_t to) const;
    // The clusters from `from` to the end.
    std::string_view suffix(size_t from) const { return slice(from, count()); }

private:
    std::string_view text_;
    std::vector<size_t> bounds_;  // byte offsets of the boundaries; empty when a cluster is a byte
};

// Number of extended grapheme clusters ("characters" as a user counts them).
PLAT_EXPORT size_t graphemeCount(std::string_view text);

// The clusters [from, to) of the text (indices in clusters; both clamped to the count; "" when
// from >= to).
PLAT_EXPORT std::string graphemeSlice(std::string_view text, size_t from, size_t to);

// The last n clusters (the whole text when it has fewer).
PLAT_EXPORT std::string lastGraphemes(std::string_view text, size_t n);

// Calls fn with each cluster in order (a view into `text`, valid during the call).
PLAT_EXPORT void forEachGrapheme(std::string_view text, const std::function<void(std::string_view cluster)>& fn);

// --- UTF-16 code units ---------------------------------------------------------------------------

// Length in UTF-16 code units (a character outside the BMP counts 2).
PLAT_EXPORT size_t utf16Length(std::string_view text);

// Replaces the UTF-16 range [location, location + length) with `replacement`, like NSString's
// stringByReplacingCharactersInRange. nullopt when the range reaches past the end or either end of
// the range falls between the two halves of a surrogate pair (the caller keeps its text).
PLAT_EXPORT std::optional<std::string> replaceUtf16Range(std::string_view text, size_t location, size_t length,
                                                         std::string_view replacement);

// --- UTF-8 bytes ---------------------------------------------------------------------------------

// The code point that starts at byte `pos` (pos < text.size()), and in `next` the byte after it.
// An ill-formed subpart reads as U+FFFD and is skipped as a whole.
PLAT_EXPORT char32_t codePointAt(std::string_view text, size_t pos, size_t& next);

// Length in UTF-8 bytes.
inline size_t utf8Length(std::string_view text) { return text.size(); }

// The text from byte `byteOffset` on; "" when the offset is past the end. When the offset falls
// inside a multi-byte character, the orphaned continuation bytes each read as U+FFFD, so the result
// is always well-formed.
PLAT_EXPORT std::string utf8Suffix(std::string_view text, size_t byteOffset);

// The longest start of `text` of at most `maxBytes` bytes that does not split a character (for
// well-formed UTF-8; the cut only steps back over continuation bytes).
PLAT_EXPORT std::string_view utf8Prefix(std::string_view text, size_t maxBytes);

}  // namespace plat
