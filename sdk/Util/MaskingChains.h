#pragma once
// Where the card-number masking rule (sdk/Util/CardNumberMasking.h) finds card numbers: chains of
// digit groups, and the stretches of them that are card numbers. Used by that rule only.
// Thread-safety: pure functions, any thread.

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

namespace vemo::masking {

inline constexpr size_t kMinCardDigits = 12;
inline constexpr size_t kMaxGroupDigits = 19;
inline constexpr size_t kKeptDigits = 4;
inline constexpr size_t kMaxJoinCharacters = 3;

struct Group {
    size_t begin = 0;  // bytes of the group's digits in the text
    size_t end = 0;
    size_t digits = 0;
    bool masked = false;  // the kept digits of an earlier masking, next to the mask text
};

// How a group is joined to the one before it: 1 to 3 separators.
struct Join {
    bool wide = false;  // 4 digits or more before it, 3 or more after it: a card number's groups
    bool weak = false;  // holds a weak separator
    std::array<char32_t, kMaxJoinCharacters> separators{};  // as read, unused places 0

    bool sameSeparatorsAs(const Join& other) const { return separators == other.separators; }
    // A lone point or comma: a decimal mark when it takes turns with another join ("10.00 20.00").
    bool isDecimalMark() const { return (separators[0] == U'.' || separators[0] == U',') && separators[1] == 0; }
    // A line break alone ("\n", "\r\n", also escaped): it may stand for any join of a number, or
    // for none, where a text wraps.
    bool isLineBreak() const {
        return separators == decltype(separators){U'\n'} || separators == decltype(separators){U'\r', U'\n'};
    }
};

// A chain as masking needs it: its groups, the join before each group (the first one's is
// empty), the value of every digit in order, and where each group's digits start among them.
struct Chain {
    std::vector<Group> groups;
    std::vector<Join> joins;
    std::vector<int> values;
    std::vector<size_t> firstValue;
    size_t end = 0;
};

// Reads the chain that starts with the group at `pos` (a digit). A group of 4 digits or fewer
// right after the mask text is what an earlier masking kept, and a chain of its own, unless a card
// number whose digits pass the Luhn check starts with it: then it is a fresh number written
// against the mask text.
Chain readChain(std::string_view text, size_t pos);

// The card numbers of the chain, as runs of consecutive groups [first, last], sorted; runs that
// share a group are one. With `luhnAlways`, only those whose digits pass the Luhn check.
std::vector<std::pair<size_t, size_t>> cardNumbers(const Chain& chain, bool luhnAlways = false);

// Where a card number lies among the digits of a group.
struct Stretch {
    size_t first = 0;
    size_t count = 0;  // 0: none
};

// In a group of more than 19 digits (`values`), the card number run together with its expiry,
// written after it or before it.
Stretch cardNumberWithExpiry(const std::vector<int>& values);

}  // namespace vemo::masking
