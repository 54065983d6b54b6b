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
class CardNumberFinder {
public:
    // The card numbers of `chain`, sorted; runs that share a group are one. Valid until the next
    // call.
    const Runs& find(const Chain& chain);

private:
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

    const Chain* chain_ = nullptr;
    // The Luhn check of any stretch of the chain's digits at once: running totals of the digits,
    // those at even places doubled in one and those at odd places in the other.
    std::vector<int> evenDoubled_;
    std::vector<int> oddDoubled_;
    Reading reading_;
    Runs runs_;
    Runs found_;
};

}  // namespace vemo::masking
