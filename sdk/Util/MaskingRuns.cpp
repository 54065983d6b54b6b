#include "sdk/Util/MaskingRuns.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace vemo::masking {

namespace {

constexpr size_t kMinWholeDigits = 13;

}  // namespace

const Runs& CardNumberFinder::find(const Chain& chain) {
    chain_ = &chain;
    const size_t values = chain.values.size();
    evenDoubled_.resize(values + 1);
    oddDoubled_.resize(values + 1);
    for (size_t i = 0; i < values; ++i) {
        const int plain = chain.values[i];
        const int doubled = luhnDoubled(plain);
        evenDoubled_[i + 1] = evenDoubled_[i] + (i % 2 == 0 ? doubled : plain);
        oddDoubled_[i + 1] = oddDoubled_[i] + (i % 2 == 0 ? plain : doubled);
    }
    findWholes();
    runs_.clear();
    const size_t groups = chain.groups.size();
    readingOf(0, groups - 1);
    addRuns(false, groups, 0);
    for (size_t at = 1; at < groups; ++at) {
        if (chain.joins[at].lineBreak) addLineBreakRuns(at);
    }
    std::sort(runs_.begin(), runs_.end());
    found_.clear();
    for (const auto& [a, b] : runs_) {
        if (!found_.empty() && a <= found_.back().second) {
            found_.back().second = std::max(found_.back().second, b);
        } else {
            found_.emplace_back(a, b);
        }
    }
    return found_;
}

// The last digit counts plain, the one before it doubled, and so on.
bool CardNumberFinder::luhnPasses(size_t first, size_t count) const {
    const size_t end = first + count;
    const auto& totals = (end - 1) % 2 == 0 ? oddDoubled_ : evenDoubled_;
    return (totals[end] - totals[first]) % 10 == 0;
}

bool CardNumberFinder::coversFraction(size_t at) const {
    for (size_t group = reading_.groupFirst[at]; group <= reading_.groupLast[at]; ++group) {
        if (chain_->groups[group].fraction) return true;
    }
    return false;
}

void CardNumberFinder::findWholes() {
    const Chain& chain = *chain_;
    wholes_.clear();
    for (size_t a = 0; a < chain.groups.size(); ++a) {
        // Fewer than 4 digits: neither 13 alone nor before a wide join.
        if (chain.groups[a].digits < 4) continue;
        size_t digits = 0;
        for (size_t b = a; b < chain.groups.size(); ++b) {
            if (chain.groups[b].fraction || (b > a && (!chain.joins[b].wide || chain.joins[b].weak))) break;
            digits += chain.groups[b].digits;
            if (digits > kMaxGroupDigits) break;
            if (digits >= kMinWholeDigits && luhnPasses(chain.firstValue[a], digits)) wholes_.push_back({a, b, digits});
        }
    }
}

// Whether groups [r0, r1] of the chain, `digits` digits passing the Luhn check or not (`luhn`), a
// whole number or not, may be a card number beside the whole numbers of the chain (see the header).
bool CardNumberFinder::keepsNeighbours(size_t r0, size_t r1, size_t digits, bool luhn, bool whole) const {
    const auto& joins = chain_->joins;
    const size_t groups = chain_->groups.size();
    // A whole number spans at most 19 groups.
    const size_t from = r0 > kMaxGroupDigits ? r0 - kMaxGroupDigits : 0;
    auto w = std::lower_bound(wholes_.begin(), wholes_.end(), from,
                              [](const Whole& stretch, size_t first) { return stretch.first < first; });
    for (; w != wholes_.end() && w->first <= r1; ++w) {
        if (w->last < r0 || (w->first <= r0 && r1 <= w->last)) continue;
        if (!luhn) return false;
        const bool asLong = whole && digits >= w->digits;
        if (r1 > w->last) {
            const size_t j = w->last + 1;
            if (joins[j].endsQuotedValue) return false;
            if (r1 == j && j + 1 < groups && joins[j + 1].loneMark && joins[j + 1].kind != joins[j].kind) return false;
            if (r0 > w->first && !asLong) return false;
        }
        if (r0 < w->first) {
            const size_t j = w->first;
            if (r0 + 1 == j && r0 > 0 && joins[r0].loneMark && joins[r0].kind != joins[j].kind) return false;
            if (r1 < w->last && !asLong) return false;
        }
    }
    return true;
}

void CardNumberFinder::readingOf(size_t lo, size_t hi) {
    const Chain& chain = *chain_;
    const size_t count = hi - lo + 1;
    reading_.digits.resize(count);
    reading_.groupFirst.resize(count);
    reading_.groupLast.resize(count);
    reading_.joins.assign(chain.joins.begin() + static_cast<std::ptrdiff_t>(lo),
                          chain.joins.begin() + static_cast<std::ptrdiff_t>(hi + 1));
    reading_.joins[0] = Join{};
    reading_.firstValue.assign(chain.firstValue.begin() + static_cast<std::ptrdiff_t>(lo),
                               chain.firstValue.begin() + static_cast<std::ptrdiff_t>(hi + 1));
    for (size_t i = 0; i < count; ++i) {
        reading_.digits[i] = chain.groups[lo + i].digits;
        reading_.groupFirst[i] = reading_.groupLast[i] = lo + i;
    }
}

// Whether a run of the reading takes in a group that may be kept digits.
bool CardNumberFinder::takesKeptDigits(size_t a, size_t b) const {
    return (chain_->keptFirst && reading_.groupFirst[a] == 0) ||
           (chain_->keptLast && reading_.groupLast[b] == chain_->groups.size() - 1);
}

// The runs of groups [a, b] of the reading holding 12 to 19 digits in all, joined either by
// card-number joins of strong separators only, or, when the digits pass the Luhn check (always,
// with `luhnAlways`), by the same separators throughout, by two kinds of join taking turns (neither
// a decimal mark: amounts "10.00 20.00 …" stay), or by card-number joins of any separators. Only
// runs with a <= `lastFirst` and b >= `firstLast`.
void CardNumberFinder::addRuns(bool luhnAlways, size_t lastFirst, size_t firstLast) {
    // Every run holds groups a to `firstLast`: going left, once those hold more than 19 digits, or
    // their joins are none of the ways a number's groups are joined, no run starts further left.
    bool leftWide = true;
    bool leftSame = true;
    bool leftAlternating = true;
    size_t leftDigits = 0;
    for (size_t a = std::min(lastFirst, reading_.digits.size() - 1) + 1; a-- > 0;) {
        if (a <= firstLast) leftDigits += reading_.digits[a];
        if (a < firstLast) {
            const Join& join = reading_.joins[a + 1];
            leftWide = leftWide && join.wide;
            leftSame = leftSame && (a + 2 > firstLast || join.kind == reading_.joins[a + 2].kind);
            leftAlternating =
                leftAlternating && !join.decimalMark && (a + 3 > firstLast || join.kind == reading_.joins[a + 3].kind);
        }
        if (leftDigits > kMaxGroupDigits || (!leftWide && !leftSame && !leftAlternating)) break;
        addRunsFrom(a, luhnAlways, firstLast);
    }
}

// The longest of the runs of `addRuns` that start with group `a` (the others are within it).
void CardNumberFinder::addRunsFrom(size_t a, bool luhnAlways, size_t firstLast) {
    // No run takes in a fraction (a run spans at most 19 groups).
    size_t end = reading_.digits.size();
    if (chain_->hasFraction) {
        for (size_t b = a; b < end && b <= a + kMaxGroupDigits; ++b) {
            if (coversFraction(b)) end = b;
        }
    }
    const bool besideWholes = !wholes_.empty();
    std::optional<size_t> last;
    size_t digits = 0;
    bool allWide = true;
    bool allStrong = true;
    bool allSame = true;
    bool alternating = true;  // two joins taking turns ("49-70 10-00 …")
    for (size_t b = a; b < end; ++b) {
        if (b > a) {
            const Join& join = reading_.joins[b];
            allWide = allWide && join.wide;
            allStrong = allStrong && !join.weak;
            allSame = allSame && (b == a + 1 || join.kind == reading_.joins[b - 1].kind);
            alternating = alternating && !join.decimalMark && (b < a + 3 || join.kind == reading_.joins[b - 2].kind);
        }
        digits += reading_.digits[b];
        if (digits > kMaxGroupDigits || (!allWide && !allSame && !alternating)) break;
        if (digits < kMinCardDigits || b < firstLast) continue;
        const bool luhnNeeded = luhnAlways || !allWide || !allStrong || takesKeptDigits(a, b);
        if (!besideWholes) {
            if (!luhnNeeded || luhnPasses(reading_.firstValue[a], digits)) last = b;
            continue;
        }
        const bool luhn = luhnPasses(reading_.firstValue[a], digits);
        if (luhnNeeded && !luhn) continue;
        const bool whole = allWide && allStrong && luhn && digits >= kMinWholeDigits;
        if (keepsNeighbours(reading_.groupFirst[a], reading_.groupLast[b], digits, luhn, whole)) last = b;
    }
    if (last) runs_.emplace_back(reading_.groupFirst[a], reading_.groupLast[*last]);
}

// The runs of the readings where the line break in the join before group `at` is where a text
// wraps. Only runs through that place, of digits passing the Luhn check, in the chain's groups.
void CardNumberFinder::addLineBreakRuns(size_t at) {
    const Chain& chain = *chain_;
    const size_t lo = at > kMaxGroupDigits ? at - kMaxGroupDigits : 0;
    const size_t hi = std::min(chain.groups.size() - 1, at + kMaxGroupDigits);
    bool allSame = true;  // one join throughout: the chain's own reading has all its numbers
    for (size_t i = lo + 1; i <= hi && allSame; ++i) allSame = chain.joins[i].kind == chain.joins[at].kind;
    if (allSame) return;
    const size_t before = runs_.size();
    readingOf(lo, hi);
    addReadingsAt(at, at - lo);
    // Every run found here holds the groups beside the line break: one run is all of them.
    for (size_t i = before + 1; i < runs_.size(); ++i) {
        runs_[before].first = std::min(runs_[before].first, runs_[i].first);
        runs_[before].second = std::max(runs_[before].second, runs_[i].second);
    }
    if (runs_.size() > before) runs_.resize(before + 1);
}

// The readings of the line break before group `at`, at `place` of the reading: without the line
// break and the spaces beside it, the join is what is left of it; or, when nothing is left, the
// line break stands for a neighbouring join, or joins its two groups into one.
void CardNumberFinder::addReadingsAt(size_t at, size_t place) {
    const Chain& chain = *chain_;
    const Join& join = chain.joins[at];
    if (join.unwrappedKind != 0) {
        reading_.joins[place] = join.unwrapped();
        addRuns(true, place - 1, place);
        return;
    }
    const size_t lo = at - place;
    const size_t hi = lo + reading_.digits.size() - 1;
    uint32_t tried[4] = {};
    size_t triedCount = 0;
    for (size_t other : {at - 1, at + 1, at - 2, at + 2}) {
        if (other < lo + 1 || other > hi) continue;
        const Join& stand = chain.joins[other];
        if (stand.kind == join.kind || std::find(tried, tried + triedCount, stand.kind) != tried + triedCount) continue;
        tried[triedCount++] = stand.kind;
        reading_.joins[place] = join.standingFor(stand);
        addRuns(true, place - 1, place);
    }

    reading_.digits[place - 1] += reading_.digits[place];
    reading_.groupLast[place - 1] = at;
    for (auto* column : {&reading_.digits, &reading_.firstValue, &reading_.groupFirst, &reading_.groupLast}) {
        column->erase(column->begin() + static_cast<std::ptrdiff_t>(place));
    }
    reading_.joins.erase(reading_.joins.begin() + static_cast<std::ptrdiff_t>(place));
    if (place > 1) reading_.joins[place - 1].wide = isWide(reading_.digits[place - 2], reading_.digits[place - 1]);
    if (place < reading_.digits.size()) {
        reading_.joins[place].wide = isWide(reading_.digits[place - 1], reading_.digits[place]);
    }
    addRuns(true, place - 1, place - 1);
}

}  // namespace vemo::masking
