#pragma once
// The joins between the digit groups of a card number, as the card-number masking rule
// (sdk/Util/CardNumberMasking.h) reads them. Used by that rule only.
// Thread-safety: a JoinKinds object belongs to one caller; no shared state.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vemo::masking {

// The most a join holds: as a column-aligned log or a pretty-printer indents (spaces and tabs), as
// a JSON writer puts between the texts of a list ('", "'), and one line break ("\n", "\r\n").
inline constexpr size_t kMaxJoinSpaces = 32;
inline constexpr size_t kMaxJoinMarks = 4;
inline constexpr size_t kMaxJoinLineBreaks = 1;
// A join of more separators than this is broad: it joins only digits that pass the Luhn check.
inline constexpr size_t kMaxNarrowJoin = 3;

// The separators between two groups, read (escapes read as what they stand for, invisible
// characters left out: invisible characters alone are an empty join).
struct Join {
    // What it holds: joins that hold the same separators have the same kind (0: no join).
    uint32_t kind = 0;
    // For a join holding a line break, the kind of what is left of it without the line break and
    // the spaces beside it (0 for a line break alone, that of "." for ".\r\n"), where a text wraps.
    uint32_t unwrappedKind = 0;
    bool wide = false;  // 4 digits or more before it, 3 or more after it: a card number's groups
    bool weak = false;  // holds a weak separator, or is broad
    bool lineBreak = false;
    // A lone point or comma: a decimal mark when it takes turns with another join ("10.00 20.00").
    bool decimalMark = false;
    bool unwrappedDecimalMark = false;
    // A lone point, comma, slash or dash: what joins the parts of an amount or a date.
    bool loneMark = false;
    // A quote then a comma, with spaces or line breaks beside them: a quoted value ends and a bare
    // one follows ('", 125').
    bool endsQuotedValue = false;

    // The join read as what is left of it without its line break.
    Join unwrapped() const;
    // The join read as `other` (where a line break stands for another join).
    Join standingFor(const Join& other) const;
};

// The kinds of the joins of one text.
class JoinKinds {
public:
    // Reads the join that starts at `pos` (after a group): separators and invisible characters up
    // to the next digit, within the limits above. Returns the position of that digit, or nothing
    // when no join starts there.
    std::optional<size_t> read(std::string_view text, size_t pos, Join& join);

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::u32string_view separators) const { return std::hash<std::u32string_view>{}(separators); }
    };

    uint32_t kindOf(std::u32string_view separators);

    std::unordered_map<std::u32string, uint32_t, Hash, std::equal_to<>> kinds_;
    std::u32string last_;  // the separators of the join read last
    Join lastJoin_;
};

}  // namespace vemo::masking
