#pragma once
// The chains of digit groups in which the card-number masking rule (sdk/Util/CardNumberMasking.h)
// looks for card numbers. Used by that rule only.
// Thread-safety: pure functions, any thread.

#include "sdk/Util/MaskingJoins.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace vemo::masking {

inline constexpr size_t kMinCardDigits = 12;
inline constexpr size_t kMaxGroupDigits = 19;
inline constexpr size_t kKeptDigits = 4;

struct Group {
    size_t begin = 0;  // bytes of the group's digits in the text
    size_t end = 0;
    size_t digits = 0;
    // The fraction of a number as a JSON or program writes one ("0.30000000000000004",
    // "48.85837009999999"): at least 12 ASCII digits after a point, after a whole part of 1 to 3
    // ASCII digits without a leading zero, the point being neither followed nor preceded by another
    // (not "192.168.100.200"). No card number.
    bool fraction = false;
};

// A chain as masking needs it: its groups, the join before each group (the first one's is
// empty), the value of every digit in order, and where each group's digits start among them.
struct Chain {
    std::vector<Group> groups;
    std::vector<Join> joins;
    std::vector<int> values;
    std::vector<size_t> firstValue;
    size_t end = 0;
    // Its first group stands right after the mask text, or its last group right before it (with
    // no kept digits after the mask text), and may be digits an earlier masking kept: a card
    // number that takes such a group in must pass the Luhn check.
    bool keptFirst = false;
    bool keptLast = false;
    bool hasFraction = false;  // one of its groups is a fraction
};

// Reads into `chain` the chain that starts with the group at `pos` (a digit): groups of at most
// 19 digits joined by joins (sdk/Util/MaskingJoins.h), or one longer group alone. Digits on both
// sides of the mask text are what masking kept of one number: the group before it ends the chain
// before it. Fractions are marked. `kinds` tells the joins of the text apart.
void readChain(std::string_view text, size_t pos, JoinKinds& kinds, Chain& chain);

// The first of the groups at the chain's end that could be the head of a card number going on
// past the end of the text: the last group, and those before it while they hold at most 18
// digits in all.
size_t headStart(const Chain& chain);

// Where a card number lies among the digits of a group.
struct Stretch {
    size_t first = 0;
    size_t count = 0;  // 0: none
};

// In a group of more than 19 digits (`values`), the card number run together with its expiry,
// written after it or before it.
Stretch cardNumberWithExpiry(const std::vector<int>& values);

// Whether `count` digit values from `first` pass the Luhn check.
bool passesLuhn(const std::vector<int>& values, size_t first, size_t count);
// A digit as the Luhn check counts it at the places it doubles.
int luhnDoubled(int digit);

// Whether a join between groups of these sizes is one between a card number's groups: 4 digits or
// more before it, 3 or more after it.
bool isWide(size_t digitsBefore, size_t digitsAfter);

}  // namespace vemo::masking
