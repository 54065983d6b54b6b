#pragma once
// Plain text operations on UTF-8 strings. Comparisons are byte-wise and case-sensitive unless a
// function says otherwise (findCanonical compares canonically equivalent sequences as equal).
// Thread-safety: every function may be called from any thread.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/foundation/Export.h"

namespace plat {

// Full Unicode case mapping, locale-independent (ICU root locale): "straße" → "STRASSE".
PLAT_EXPORT std::string toUpper(std::string_view text);
PLAT_EXPORT std::string toLower(std::string_view text);

enum class TrimSet {
    WhitespacesAndNewlines,  // Unicode White_Space, line breaks included (U+0009–000D, U+0085, U+2028…)
    Whitespaces,  // spaces (general category Zs) and the tab; line breaks are kept
};

// The text without leading and trailing characters of the set.
PLAT_EXPORT std::string trim(std::string_view text, TrimSet set);

// Splits at every occurrence of `separator` (a non-empty byte sequence), left to right.
// - omitEmpty: empty pieces are dropped (and do not count toward maxSplits);
// - maxSplits: at most that many splits; the last piece then holds the rest of the text, separators
//   included. An empty text gives {} when omitting empties, {""} otherwise.
// An empty separator gives the whole text as one piece (or {} for an empty text omitting empties).
PLAT_EXPORT std::vector<std::string> split(std::string_view text, std::string_view separator, bool omitEmpty,
                                           size_t maxSplits = std::string_view::npos);

// The text before the first `c`; the whole text when there is none.
PLAT_EXPORT std::string beforeFirst(std::string_view text, char c);

// Every occurrence of `from` replaced by `to` in one left-to-right pass (non-overlapping; the
// replacement text is not searched again). An empty `from` leaves the text unchanged.
PLAT_EXPORT std::string replaceAll(std::string_view text, std::string_view from, std::string_view to);

// Byte-wise, case-sensitive tests. An empty needle is contained in (and a prefix of) every text.
PLAT_EXPORT bool contains(std::string_view text, std::string_view needle);
PLAT_EXPORT bool hasPrefix(std::string_view text, std::string_view prefix);
PLAT_EXPORT bool hasSuffix(std::string_view text, std::string_view suffix);

// Forward search for `marker` in `text` starting at byte `from`, case-sensitive, with canonically
// equivalent sequences equal (a precomposed "é" matches "e" + U+0301). A match covers whole
// characters with their combining marks. Returns the byte range [first, second) of the match in
// `text`; nullopt when not found, when `marker` is empty or when `from` is past the end.
PLAT_EXPORT std::optional<std::pair<size_t, size_t>> findCanonical(std::string_view text, std::string_view marker,
                                                                   size_t from = 0);

}  // namespace plat
