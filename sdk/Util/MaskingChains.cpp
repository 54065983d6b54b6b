#include "sdk/Util/MaskingChains.h"

#include "sdk/Util/CardNumberMasking.h"
#include "sdk/Util/MaskingText.h"

#include <algorithm>

namespace vemo::masking {

namespace {

constexpr size_t kMinGroupBeforeJoin = 4;
constexpr size_t kMinGroupAfterJoin = 3;
constexpr size_t kMaxHeadDigits = kMaxGroupDigits - 1;
// An expiry written right after a card number or right before it: MMYY or MMYYYY.
constexpr size_t kExpiryDigits[] = {4, 6};

bool isWide(size_t digitsBefore, size_t digitsAfter) {
    return digitsBefore >= kMinGroupBeforeJoin && digitsAfter >= kMinGroupAfterJoin;
}

// Reads the group of digits that starts at `pos` (invisible characters between its digits count
// as nothing), appending the digits' values.
Group readGroup(std::string_view text, size_t pos, std::vector<int>& values) {
    Group group{pos, pos, 0};
    for (size_t at = pos; at < text.size();) {
        const Character ch = characterAt(text, at);
        if (ch.kind == Kind::Invisible) {
            at = ch.end;
            continue;
        }
        if (ch.kind != Kind::Digit) break;
        values.push_back(digitValue(ch.code));
        ++group.digits;
        group.end = at = ch.end;
    }
    return group;
}

int luhnDoubled(int digit) { return digit * 2 > 9 ? digit * 2 - 9 : digit * 2; }

// Whether `count` digit values starting at `first` pass the Luhn check.
bool passesLuhn(const std::vector<int>& values, size_t first, size_t count) {
    int total = 0;
    for (size_t i = 0; i < count; ++i) {
        const int digit = values[first + count - 1 - i];
        total += i % 2 == 0 ? digit : luhnDoubled(digit);
    }
    return total % 10 == 0;
}

// Whether `count` digit values from `first` read as an expiry: a month 01 to 12, then a year of
// two digits or of four beginning with 20.
bool isExpiry(const std::vector<int>& values, size_t first, size_t count) {
    const int month = values[first] * 10 + values[first + 1];
    if (month < 1 || month > 12) return false;
    return count == 4 || (values[first + 2] == 2 && values[first + 3] == 0);
}

// Whether a group of `digits` digits from `first` can be what masking keeps beside the mask text:
// 4 digits at most, or 4 and an expiry (after them when `expiryAfter`).
bool mayBeKept(const std::vector<int>& values, size_t first, size_t digits, bool expiryAfter) {
    if (digits <= kKeptDigits) return true;
    const size_t expiry = digits - kKeptDigits;
    if (std::find(std::begin(kExpiryDigits), std::end(kExpiryDigits), expiry) == std::end(kExpiryDigits)) return false;
    return isExpiry(values, expiryAfter ? first + kKeptDigits : first, expiry);
}

// The Luhn check of any stretch of a chain's digits at once: running totals of the digits, those
// at even places doubled in one and those at odd places in the other.
class LuhnTotals {
public:
    explicit LuhnTotals(const std::vector<int>& values)
        : evenDoubled_(values.size() + 1), oddDoubled_(values.size() + 1) {
        for (size_t i = 0; i < values.size(); ++i) {
            const int plain = values[i];
            const int doubled = luhnDoubled(plain);
            evenDoubled_[i + 1] = evenDoubled_[i] + (i % 2 == 0 ? doubled : plain);
            oddDoubled_[i + 1] = oddDoubled_[i] + (i % 2 == 0 ? plain : doubled);
        }
    }
    // The last digit counts plain, the one before it doubled, and so on.
    bool passes(size_t first, size_t count) const {
        const size_t end = first + count;
        const auto& totals = (end - 1) % 2 == 0 ? oddDoubled_ : evenDoubled_;
        return (totals[end] - totals[first]) % 10 == 0;
    }

private:
    std::vector<int> evenDoubled_;
    std::vector<int> oddDoubled_;
};

// A stretch of a chain's groups as one reading sees them: a line break may join two groups into
// one or stand for another join. `groupFirst`/`groupLast` name the chain's groups behind each.
struct Reading {
    std::vector<size_t> digits;
    std::vector<Join> joins;
    std::vector<size_t> firstValue;
    std::vector<size_t> groupFirst;
    std::vector<size_t> groupLast;
};

using Runs = std::vector<std::pair<size_t, size_t>>;

// Finds the card numbers of one chain in its readings.
class RunFinder {
public:
    explicit RunFinder(const Chain& chain) : chain_(chain), luhn_(chain.values) {}

    Runs found() {
        const size_t groups = chain_.groups.size();
        readingOf(0, groups - 1);
        addRuns(false, groups, 0);
        for (size_t at = 1; at < groups; ++at) {
            if (chain_.joins[at].lineBreak) addLineBreakRuns(at);
        }
        std::sort(runs_.begin(), runs_.end());
        Runs merged;
        for (const auto& [a, b] : runs_) {
            if (!merged.empty() && a <= merged.back().second) {
                merged.back().second = std::max(merged.back().second, b);
            } else {
                merged.emplace_back(a, b);
            }
        }
        return merged;
    }

private:
    void readingOf(size_t lo, size_t hi) {
        for (auto* column : {&reading_.digits, &reading_.firstValue, &reading_.groupFirst, &reading_.groupLast}) {
            column->clear();
        }
        reading_.joins.clear();
        for (size_t i = lo; i <= hi; ++i) {
            reading_.digits.push_back(chain_.groups[i].digits);
            reading_.joins.push_back(i == lo ? Join{} : chain_.joins[i]);
            reading_.firstValue.push_back(chain_.firstValue[i]);
            reading_.groupFirst.push_back(i);
            reading_.groupLast.push_back(i);
        }
    }

    // Whether a run of the reading takes in a group that may be kept digits.
    bool takesKeptDigits(size_t a, size_t b) const {
        return (chain_.keptFirst && reading_.groupFirst[a] == 0) ||
               (chain_.keptLast && reading_.groupLast[b] == chain_.groups.size() - 1);
    }

    // The runs of groups [a, b] of the reading holding 12 to 19 digits in all, joined either by
    // card-number joins of strong separators only, or, when the digits pass the Luhn check
    // (always, with `luhnAlways`), by the same separators throughout, by two kinds of join taking
    // turns (neither a decimal mark: amounts "10.00 20.00 …" stay), or by card-number joins of any
    // separators. Only runs with a <= `lastFirst` and b >= `firstLast`.
    void addRuns(bool luhnAlways, size_t lastFirst, size_t firstLast) {
        const Separators& separators = chain_.separators;
        const size_t groups = reading_.digits.size();
        for (size_t a = 0; a < groups && a <= lastFirst; ++a) {
            size_t digits = 0;
            bool allWide = true;
            bool allStrong = true;
            bool allSame = true;
            bool alternating = true;  // two joins taking turns ("49-70 10-00 …")
            for (size_t b = a; b < groups; ++b) {
                if (b > a) {
                    const Join& join = reading_.joins[b];
                    allWide = allWide && join.wide;
                    allStrong = allStrong && !join.weak;
                    allSame = allSame && (b == a + 1 || separators.same(join, reading_.joins[b - 1]));
                    alternating = alternating && !separators.isDecimalMark(join) &&
                                  (b < a + 3 || separators.same(join, reading_.joins[b - 2]));
                }
                digits += reading_.digits[b];
                if (digits > kMaxGroupDigits || (!allWide && !allSame && !alternating)) break;
                if (digits < kMinCardDigits || b < firstLast) continue;
                const bool luhnNeeded = luhnAlways || !allWide || !allStrong || takesKeptDigits(a, b);
                if (!luhnNeeded || luhn_.passes(reading_.firstValue[a], digits)) {
                    runs_.emplace_back(reading_.groupFirst[a], reading_.groupLast[b]);
                }
            }
        }
    }

    // The runs of the readings where the line break in the join before group `at` is where a text
    // wraps: without it and the spaces beside it, the join is what is left of it; or, when nothing
    // is left, the line break joins its two groups into one or stands for a neighbouring join.
    // Only runs through that place, of digits passing the Luhn check, in the chain's groups.
    void addLineBreakRuns(size_t at) {
        const Separators& separators = chain_.separators;
        const Join& join = chain_.joins[at];
        const size_t lo = at > kMaxGroupDigits ? at - kMaxGroupDigits : 0;
        const size_t hi = std::min(chain_.groups.size() - 1, at + kMaxGroupDigits);
        const size_t place = at - lo;  // the line break's join in a reading
        const auto sameAsLineBreak = [&](size_t i) { return separators.same(chain_.joins[i], join); };
        bool allSame = true;  // one join throughout: the chain's own reading has all its numbers
        for (size_t i = lo + 1; i <= hi && allSame; ++i) allSame = sameAsLineBreak(i);
        if (allSame) return;
        if (join.unwrappedCount > 0) {
            readingOf(lo, hi);
            reading_.joins[place] = Separators::unwrapped(join);
            addRuns(true, place - 1, place);
            return;
        }
        readingOf(lo, hi);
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

        const Join* tried[4] = {};
        size_t triedCount = 0;
        for (size_t other : {at - 1, at + 1, at - 2, at + 2}) {
            if (other < lo + 1 || other > hi) continue;
            const Join& stand = chain_.joins[other];
            const auto same = [&](const Join* earlier) { return separators.same(*earlier, stand); };
            if (sameAsLineBreak(other) || std::any_of(tried, tried + triedCount, same)) continue;
            tried[triedCount++] = &stand;
            readingOf(lo, hi);
            reading_.joins[place].first = stand.first;
            reading_.joins[place].count = stand.count;
            addRuns(true, place - 1, place);
        }
    }

    const Chain& chain_;
    const LuhnTotals luhn_;
    Reading reading_;
    Runs runs_;
};

}  // namespace

Chain readChain(std::string_view text, size_t pos) {
    Chain chain;
    Group group = readGroup(text, pos, chain.values);
    chain.groups.push_back(group);
    chain.joins.emplace_back();
    chain.firstValue.push_back(0);
    while (group.digits <= kMaxGroupDigits) {
        Join join;
        const auto next = chain.separators.read(text, group.end, join);
        if (!next) break;
        const size_t valuesBefore = chain.values.size();
        const Group following = readGroup(text, *next, chain.values);
        if (following.digits > kMaxGroupDigits) {  // a long identifier stands alone
            chain.values.resize(valuesBefore);
            break;
        }
        join.wide = isWide(group.digits, following.digits);
        chain.groups.push_back(following);
        chain.joins.push_back(join);
        chain.firstValue.push_back(valuesBefore);
        group = following;
    }
    const Group& first = chain.groups.front();
    chain.keptFirst =
        text.substr(0, first.begin).ends_with(kMaskedSensitiveData) && mayBeKept(chain.values, 0, first.digits, true);
    chain.keptLast = text.substr(group.end).starts_with(kMaskedSensitiveData) &&
                     mayBeKept(chain.values, chain.firstValue.back(), group.digits, false);
    const size_t afterMask = group.end + kMaskedSensitiveData.size();
    if (chain.keptLast && chain.groups.size() > 1 && afterMask < text.size() &&
        characterAt(text, afterMask).kind == Kind::Digit) {
        // Kept digits on both sides of the mask text: what masking left of one number. The group
        // before it is its first digits, a chain of its own.
        chain.values.resize(chain.firstValue.back());
        chain.firstValue.pop_back();
        chain.groups.pop_back();
        chain.joins.pop_back();
        chain.keptLast = false;
    }
    chain.end = chain.groups.back().end;
    return chain;
}

std::vector<std::pair<size_t, size_t>> cardNumbers(const Chain& chain) { return RunFinder(chain).found(); }

size_t headStart(const Chain& chain) {
    size_t first = chain.groups.size() - 1;
    size_t digits = chain.groups[first].digits;
    while (first > 0 && digits + chain.groups[first - 1].digits <= kMaxHeadDigits)
        digits += chain.groups[--first].digits;
    return first;
}

Stretch cardNumberWithExpiry(const std::vector<int>& values) {
    for (size_t expiry : kExpiryDigits) {
        if (values.size() < kMinCardDigits + expiry || values.size() > kMaxGroupDigits + expiry) continue;
        const size_t digits = values.size() - expiry;
        if (isExpiry(values, digits, expiry) && passesLuhn(values, 0, digits)) return {0, digits};
    }
    for (size_t expiry : kExpiryDigits) {
        if (values.size() < kMinCardDigits + expiry || values.size() > kMaxGroupDigits + expiry) continue;
        const size_t digits = values.size() - expiry;
        if (isExpiry(values, 0, expiry) && passesLuhn(values, expiry, digits)) return {expiry, digits};
    }
    return {};
}

bool passesLuhn(const std::vector<int>& values) { return passesLuhn(values, 0, values.size()); }

}  // namespace vemo::masking
