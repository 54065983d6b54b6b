#pragma once
// Which stretches of a chain of digit groups (sdk/Util/MaskingChains.h) the card-number masking
// rule (sdk/Util/CardNumberMasking.h) takes for card numbers. Used by that rule only.
// Thread-safety: a CardNumberFinder belongs to one caller; no shared state.

#include "sdk/Util/MaskingChains.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace vemo::masking {

// Runs of consecutive groups [first, last] of a chain.
using Runs = std::vector<std::pair<size_t, size_t>>;

// Finds the card numbers of chains, one after the other (its buffers serve them all).
//
// A whole number is a stretch of 13 to 19 digits that passes the Luhn check, one group or groups
// joined by narrow, wide joins of strong separators: a card number as people write one
// ("4916 2758 3415 9231"). Digits beside it are its neighbours (an order number, an amount, a
// date): a stretch that overlaps a whole number and goes on past it is a card number only when
//  - it passes the Luhn check;
//  - the join after the whole number, where it goes on past it, does not end a quoted value before
//    a bare one ('4916 2758 3415 9231", 125');
//  - when the one group it takes in past it is its last (first), that group is not joined on its
//    far side by a lone point, comma, slash or dash other than that join to more digits (an amount
//    "125.00", a date "17/05/2024");
//  - when it starts (ends) inside the whole number, it is a whole number too, of as many digits.
// Otherwise the whole number is read alone and its neighbours keep their digits.
class CardNumberFinder {
public:
    // The card numbers of `chain`, sorted; runs that share a group are one. Valid until the next
    // call.
    const Runs& find(const Chain& chain);

private:
    // A whole number: groups [first, last] of the chain.
    struct Whole {
        size_t first = 0;
        size_t last = 0;
        size_t digits = 0;
    };

    // A stretch of the chain's groups as one reading sees them: a line break may join two groups
    // into one or stand for another join. `groupFirst`/`groupLast` name the chain's groups behind
    // each.
    struct Reading {
        std::vector<size_t> digits;
        std::vector<Join> joins;
        std::vector<size_t> firstValue;
        std::vector<size_t> groupFirst;
        std::vector<size_t> groupLast;
    };

    void readingOf(size_t lo, size_t hi);
    bool takesKeptDigits(size_t a, size_t b) const;
    void addRuns(bool luhnAlways, size_t lastFirst, size_t firstLast);
    void addRunsFrom(size_t a, bool luhnAlways, size_t firstLast);
    void addLineBreakRuns(size_t at);
    void addReadingsAt(size_t at, size_t place);
    bool luhnPasses(size_t first, size_t count) const;
    bool coversFraction(size_t at) const;
    void findWholes();
    bool keepsNeighbours(size_t r0, size_t r1, size_t digits, bool luhn, bool whole) const;

    const Chain* chain_ = nullptr;
    // The Luhn check of any stretch of the chain's digits at once: running totals of the digits,
    // those at even places doubled in one and those at odd places in the other.
    std::vector<int> evenDoubled_;
    std::vector<int> oddDoubled_;
    Reading reading_;
    std::vector<Whole> wholes_;  // by their first group
    Runs runs_;
    Runs found_;
};

}  // namespace vemo::masking
