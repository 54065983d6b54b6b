#include "sdk/Util/MaskingChains.h"

#include "sdk/Util/CardNumberMasking.h"
#include "sdk/Util/MaskingText.h"

#include <algorithm>
#include <optional>

namespace vemo::masking {

namespace {

constexpr size_t kMinGroupBeforeJoin = 4;
constexpr size_t kMinGroupAfterJoin = 3;
// An expiry written right after a card number: MMYY or MMYYYY.
constexpr size_t kExpiryDigits[] = {4, 6};

bool isWide(size_t digitsBefore, size_t digitsAfter) {
    return digitsBefore >= kMinGroupBeforeJoin && digitsAfter >= kMinGroupAfterJoin;
}

// Reads the group of digits that starts at `pos`; with `values`, appends the digits' values.
// `afterMaskOnly`: the group is taken for kept digits only because it follows the mask text.
Group readGroup(std::string_view text, size_t pos, std::vector<int>* values = nullptr, bool* afterMaskOnly = nullptr) {
    Group group{pos, pos, 0};
    while (group.end < text.size()) {
        const Character ch = characterAt(text, group.end);
        if (ch.kind != Kind::Digit) break;
        if (values) values->push_back(digitValue(ch.code));
        ++group.digits;
        group.end = ch.end;
    }
    // What masking left ("4970<MASKED_SENSITIVE_DATA>0003", "…0014" and an expiry run together with
    // it) stays as it is: its digit groups join nothing, so masking a masked text changes nothing.
    const bool beforeMask = text.substr(group.end).starts_with(kMaskedSensitiveData);
    const bool afterMask = text.substr(0, group.begin).ends_with(kMaskedSensitiveData);
    const bool keptWithExpiry =
        std::find(std::begin(kExpiryDigits), std::end(kExpiryDigits),
                  group.digits - std::min(group.digits, kKeptDigits)) != std::end(kExpiryDigits);
    group.masked =
        (group.digits <= kKeptDigits && (beforeMask || afterMask)) || ((afterMask || beforeMask) && keptWithExpiry);
    if (afterMaskOnly) *afterMaskOnly = group.masked && !beforeMask && group.digits <= kKeptDigits;
    return group;
}

struct Separators {
    size_t next = 0;  // the digit after them
    Join join;
};

// The join that follows `pos` (1 to 3 separators, then a digit), or nothing; its shape is left
// to the caller.
std::optional<Separators> joinAfter(std::string_view text, size_t pos) {
    Separators separators;
    size_t count = 0;
    while (pos < text.size()) {
        const Character ch = characterAt(text, pos);
        if (ch.kind == Kind::Digit) break;
        if (ch.kind != Kind::Separator || count == kMaxJoinCharacters) return std::nullopt;
        separators.join.separators[count++] = ch.code;
        separators.join.weak = separators.join.weak || ch.weak;
        pos = ch.end;
    }
    if (count == 0 || pos >= text.size()) return std::nullopt;
    separators.next = pos;
    return separators;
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

// Whether `count` digit values from `first` read as an expiry: a month 01 to 12, then a year of
// two digits or of four beginning with 20.
bool isExpiry(const std::vector<int>& values, size_t first, size_t count) {
    const int month = values[first] * 10 + values[first + 1];
    if (month < 1 || month > 12) return false;
    return count == 4 || (values[first + 2] == 2 && values[first + 3] == 0);
}

// A stretch of a chain's groups as one reading sees them: a line break may join two groups into
// one or stand for another join. `groupFirst`/`groupLast` name the chain's groups behind each.
struct Reading {
    std::vector<size_t> digits;
    std::vector<Join> joins;
    std::vector<size_t> firstValue;
    std::vector<size_t> groupFirst;
    std::vector<size_t> groupLast;
};

void readingOf(const Chain& chain, size_t lo, size_t hi, Reading& reading) {
    reading.digits.clear();
    reading.joins.clear();
    reading.firstValue.clear();
    reading.groupFirst.clear();
    reading.groupLast.clear();
    for (size_t i = lo; i <= hi; ++i) {
        reading.digits.push_back(chain.groups[i].digits);
        reading.joins.push_back(i == lo ? Join{} : chain.joins[i]);
        reading.firstValue.push_back(chain.firstValue[i]);
        reading.groupFirst.push_back(i);
        reading.groupLast.push_back(i);
    }
}

using Runs = std::vector<std::pair<size_t, size_t>>;

// The runs of groups [a, b] of a reading holding 12 to 19 digits in all, joined either by
// card-number joins of strong separators only, or, when the digits pass the Luhn check (always,
// with `luhnAlways`), by the same separators throughout, by two kinds of join taking turns
// (neither a decimal mark: amounts "10.00 20.00 …" stay), or by card-number joins of any
// separators. Only runs with a <= `lastFirst` and b >= `firstLast`.
void addRuns(const Reading& reading, const LuhnTotals& luhn, bool luhnAlways, size_t lastFirst, size_t firstLast,
             Runs& runs) {
    const size_t groups = reading.digits.size();
    for (size_t a = 0; a < groups && a <= lastFirst; ++a) {
        size_t digits = 0;
        bool allWide = true;
        bool allStrong = true;
        bool allSame = true;
        bool alternating = true;  // two joins taking turns ("49-70 10-00 …")
        for (size_t b = a; b < groups; ++b) {
            if (b > a) {
                const Join& join = reading.joins[b];
                allWide = allWide && join.wide;
                allStrong = allStrong && !join.weak;
                allSame = allSame && (b == a + 1 || join.sameSeparatorsAs(reading.joins[b - 1]));
                alternating =
                    alternating && !join.isDecimalMark() && (b < a + 3 || join.sameSeparatorsAs(reading.joins[b - 2]));
            }
            digits += reading.digits[b];
            if (digits > kMaxGroupDigits || (!allWide && !allSame && !alternating)) break;
            if (digits < kMinCardDigits || b < firstLast) continue;
            const bool luhnNeeded = luhnAlways || !allWide || !allStrong;
            if (!luhnNeeded || luhn.passes(reading.firstValue[a], digits)) {
                runs.emplace_back(reading.groupFirst[a], reading.groupLast[b]);
            }
        }
    }
}

// The runs of the readings where the line break before group `at` joins its two groups into
// one, or stands for a neighbouring join: only runs through that place, of digits passing the
// Luhn check, in the chain's groups.
void addLineBreakRuns(const Chain& chain, const LuhnTotals& luhn, size_t at, Reading& reading, Runs& runs) {
    const size_t lo = at > kMaxGroupDigits ? at - kMaxGroupDigits : 0;
    const size_t hi = std::min(chain.groups.size() - 1, at + kMaxGroupDigits);
    const size_t place = at - lo;  // the line break's join in a reading
    const auto sameAsLineBreak = [&chain, at](size_t i) { return chain.joins[i].sameSeparatorsAs(chain.joins[at]); };
    bool allLineBreaks = true;  // one line break throughout: the chain's own reading has them all
    for (size_t i = lo + 1; i <= hi && allLineBreaks; ++i) allLineBreaks = sameAsLineBreak(i);
    if (allLineBreaks) return;
    readingOf(chain, lo, hi, reading);
    reading.digits[place - 1] += reading.digits[place];
    reading.groupLast[place - 1] = at;
    for (auto* column : {&reading.digits, &reading.firstValue, &reading.groupFirst, &reading.groupLast}) {
        column->erase(column->begin() + static_cast<std::ptrdiff_t>(place));
    }
    reading.joins.erase(reading.joins.begin() + static_cast<std::ptrdiff_t>(place));
    if (place > 1) reading.joins[place - 1].wide = isWide(reading.digits[place - 2], reading.digits[place - 1]);
    if (place < reading.digits.size()) {
        reading.joins[place].wide = isWide(reading.digits[place - 1], reading.digits[place]);
    }
    addRuns(reading, luhn, true, place - 1, place - 1, runs);

    const Join* tried[4] = {};
    size_t triedCount = 0;
    for (size_t other : {at - 1, at + 1, at - 2, at + 2}) {
        if (other < lo + 1 || other > hi) continue;
        const Join& stand = chain.joins[other];
        const auto same = [&stand](const Join* join) { return join->sameSeparatorsAs(stand); };
        if (sameAsLineBreak(other) || std::any_of(tried, tried + triedCount, same)) continue;
        tried[triedCount++] = &stand;
        readingOf(chain, lo, hi, reading);
        reading.joins[place].separators = stand.separators;
        reading.joins[place].weak = stand.weak;
        addRuns(reading, luhn, true, place - 1, place, runs);
    }
}

}  // namespace

Chain readChain(std::string_view text, size_t pos) {
    Chain chain;
    chain.firstValue.push_back(0);
    bool afterMaskOnly = false;
    Group group = readGroup(text, pos, &chain.values, &afterMaskOnly);
    const Group first = group;
    if (afterMaskOnly) group.masked = false;  // read on: is it a fresh number?
    chain.groups.push_back(group);
    chain.joins.push_back({});
    chain.end = group.end;
    while (!group.masked && group.digits <= kMaxGroupDigits) {
        auto separators = joinAfter(text, group.end);
        if (!separators) break;
        const Group following = readGroup(text, separators->next);
        if (following.masked || following.digits > kMaxGroupDigits) break;
        separators->join.wide = isWide(group.digits, following.digits);
        chain.firstValue.push_back(chain.values.size());
        readGroup(text, separators->next, &chain.values);
        chain.groups.push_back(following);
        chain.joins.push_back(separators->join);
        group = following;
        chain.end = group.end;
    }
    if (afterMaskOnly) {
        const auto numbers = cardNumbers(chain, true);
        if (numbers.empty() || numbers.front().first != 0) {  // the kept digits alone
            chain.groups = {first};
            chain.joins.resize(1);
            chain.firstValue.resize(1);
            chain.values.resize(first.digits);
            chain.end = first.end;
        }
    }
    return chain;
}

std::vector<std::pair<size_t, size_t>> cardNumbers(const Chain& chain, bool luhnAlways) {
    const LuhnTotals luhn(chain.values);
    Reading reading;
    readingOf(chain, 0, chain.groups.size() - 1, reading);
    Runs runs;
    addRuns(reading, luhn, luhnAlways, chain.groups.size(), 0, runs);
    for (size_t at = 1; at < chain.groups.size(); ++at) {
        if (chain.joins[at].isLineBreak()) addLineBreakRuns(chain, luhn, at, reading, runs);
    }
    std::sort(runs.begin(), runs.end());
    Runs found;
    for (const auto& [a, b] : runs) {
        if (!found.empty() && a <= found.back().second) {
            found.back().second = std::max(found.back().second, b);
        } else {
            found.emplace_back(a, b);
        }
    }
    return found;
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

}  // namespace vemo::masking
