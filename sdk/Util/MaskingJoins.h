#pragma once
// The joins between the digit groups of a card number, as the card-number masking rule
// (sdk/Util/CardNumberMasking.h) reads them. Used by that rule only.
// Thread-safety: a Separators object belongs to one caller; no shared state.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vemo::masking {

// The most a join holds: as a column-aligned log or a pretty-printer indents (spaces and tabs), as
// a JSON writer puts between the texts of a list ('", "'), and one line break ("\n", "\r\n").
inline constexpr size_t kMaxJoinSpaces = 32;
inline constexpr size_t kMaxJoinMarks = 4;
inline constexpr size_t kMaxJoinLineBreaks = 1;
// A join of more separators than this is broad: it joins only digits that pass the Luhn check.
inline constexpr size_t kMaxNarrowJoin = 3;

// The separators between two groups, read (escapes read as what they stand for, invisible
// characters left out) and kept in the chain's `Separators`.
struct Join {
    uint32_t first = 0;
    uint32_t count = 0;
    // For a join holding a line break: the join without it and the spaces beside it (empty for a
    // line break alone, "." for ".\r\n"), where a text wraps.
    uint32_t unwrappedFirst = 0;
    uint32_t unwrappedCount = 0;
    bool wide = false;  // 4 digits or more before it, 3 or more after it: a card number's groups
    bool weak = false;  // holds a weak separator, or is broad
    bool lineBreak = false;
};

// The separators of a chain's joins, in order.
class Separators {
public:
    // Reads the join that starts at `pos` (after a group): separators and invisible characters up
    // to the next digit, within the limits above. Returns the position of that digit, or nothing
    // when no join starts there (nothing is kept then).
    std::optional<size_t> read(std::string_view text, size_t pos, Join& join);

    // Whether two joins hold the same separators.
    bool same(const Join& a, const Join& b) const;
    // A lone point or comma: a decimal mark when it takes turns with another join ("10.00 20.00").
    bool isDecimalMark(const Join& join) const;
    // The join read as what is left of it without its line break (see Join).
    static Join unwrapped(const Join& join);

private:
    std::vector<char32_t> codes_;
};

}  // namespace vemo::masking
