#include "sdk/Util/MaskingChains.h"

#include "sdk/Util/CardNumberMasking.h"
#include "sdk/Util/MaskingText.h"

#include <algorithm>
#include <optional>

namespace vemo::masking {

namespace {

constexpr size_t kMaxHeadDigits = kMaxGroupDigits - 1;
constexpr size_t kMinGroupBeforeJoin = 4;
constexpr size_t kMinGroupAfterJoin = 3;
// An expiry written right after a card number or right before it: MMYY or MMYYYY.
constexpr size_t kExpiryDigits[] = {4, 6};

// Reads the group of digits that starts at `pos`, appending the digits' values.
Group readGroup(std::string_view text, size_t pos, std::vector<int>& values) {
    Group group{pos, pos, 0};
    for (size_t at = pos; at < text.size();) {
        const Character ch = characterAt(text, at);
        if (ch.kind != Kind::Digit) break;
        values.push_back(digitValue(ch.code));
        ++group.digits;
        group.end = at = ch.end;
    }
    return group;
}

// Whether `count` digit values from `first` read as an expiry: a month 01 to 12, then a year of
// two digits or of four beginning with 20.
bool isExpiry(const std::vector<int>& values, size_t first, size_t count) {
    const int month = values[first] * 10 + values[first + 1];
    if (month < 1 || month > 12) return false;
    return count == 4 || (values[first + 2] == 2 && values[first + 3] == 0);
}

// Whether a group of `digits` digit values from `first` can be what masking keeps of a number:
// its first 4 digits, perhaps after an expiry (`first4`), or its last 4 or fewer, perhaps before
// an expiry.
bool mayBeKept(const std::vector<int>& values, size_t first, size_t digits, bool first4) {
    if (first4 ? digits == kKeptDigits : digits <= kKeptDigits) return true;
    const size_t expiry = digits - kKeptDigits;
    if (digits < kKeptDigits ||
        std::find(std::begin(kExpiryDigits), std::end(kExpiryDigits), expiry) == std::end(kExpiryDigits)) {
        return false;
    }
    return isExpiry(values, first4 ? first : first + kKeptDigits, expiry);
}

bool maskEndsAt(std::string_view text, size_t pos) { return text.substr(0, pos).ends_with(kMaskedSensitiveData); }

// The start of the digit that ends at `pos`, however written, or nothing.
std::optional<Character> digitEndingAt(std::string_view text, size_t pos, size_t& start) {
    // A surrogate pair ("\ud835\udfd2" behind 1 to 3 backslashes), a JSON escape ("\u0034" behind
    // 1 to 3 backslashes), a UTF-8 digit (1 to 4 bytes); the longest first, for the last hex digit
    // of an escape is an ASCII digit too.
    constexpr size_t kLengths[] = {16, 14, 12, 8, 7, 6, 4, 3, 2, 1};
    for (size_t length : kLengths) {
        if (length > pos) continue;
        const Character ch = characterAt(text, pos - length);
        if (ch.kind == Kind::Digit && ch.end == pos) {
            start = pos - length;
            return ch;
        }
    }
    return std::nullopt;
}

constexpr size_t kMostWholeDigits = 3;
constexpr size_t kLeastFractionDigits = 12;

// Whether the group is written in ASCII digits alone.
bool isPlain(const Group& group) { return group.end - group.begin == group.digits; }

// Whether the groups are joined by a point alone.
bool pointBetween(std::string_view text, const Group& before, const Group& after) {
    return after.begin == before.end + 1 && text[before.end] == '.';
}

// Marks the groups of the chain that are the fraction of a number (see Group::fraction).
void markFractions(std::string_view text, Chain& chain) {
    const auto& groups = chain.groups;
    for (size_t i = 1; i < groups.size(); ++i) {
        const Group& whole = groups[i - 1];
        Group& fraction = chain.groups[i];
        fraction.fraction = isPlain(whole) && isPlain(fraction) && whole.digits <= kMostWholeDigits &&
                            (whole.digits == 1 || text[whole.begin] != '0') &&
                            fraction.digits >= kLeastFractionDigits && pointBetween(text, whole, fraction) &&
                            (i < 2 || !pointBetween(text, groups[i - 2], whole)) &&
                            (i + 1 == groups.size() || !pointBetween(text, fraction, groups[i + 1]));
        chain.hasFraction = chain.hasFraction || fraction.fraction;
    }
}

// Whether the mask text at `pos` has what masking keeps of a number on both sides: its first
// digits before it, its last digits after it.
bool keptAround(std::string_view text, size_t pos) {
    constexpr size_t kMostKept = 10;  // an expiry of 6 digits and 4 kept digits
    std::vector<int> before;
    for (size_t at = pos, start = 0; before.size() <= kMostKept;) {
        const auto digit = digitEndingAt(text, at, start);
        if (!digit) break;
        before.insert(before.begin(), digitValue(digit->code));
        at = start;
    }
    std::vector<int> after;
    const Group last = readGroup(text, pos + kMaskedSensitiveData.size(), after);
    return mayBeKept(before, 0, before.size(), true) && last.digits > 0 && mayBeKept(after, 0, after.size(), false);
}

}  // namespace

void readChain(std::string_view text, size_t pos, JoinKinds& kinds, Chain& chain) {
    chain.groups.clear();
    chain.joins.clear();
    chain.values.clear();
    chain.firstValue.clear();
    chain.keptFirst = chain.keptLast = chain.hasFraction = false;
    Group group = readGroup(text, pos, chain.values);
    chain.groups.push_back(group);
    chain.joins.emplace_back();
    chain.firstValue.push_back(0);
    chain.end = group.end;
    chain.keptFirst = maskEndsAt(text, group.begin) && mayBeKept(chain.values, 0, group.digits, false);
    bool mayHoldFraction = false;
    while (group.digits <= kMaxGroupDigits) {
        Join join;
        const auto next = kinds.read(text, group.end, join);
        if (!next) break;
        const size_t valuesBefore = chain.values.size();
        const Group following = readGroup(text, *next, chain.values);
        if (following.digits > kMaxGroupDigits) {  // a long identifier stands alone
            chain.values.resize(valuesBefore);
            break;
        }
        join.wide = isWide(group.digits, following.digits);
        mayHoldFraction =
            mayHoldFraction || (following.digits >= kLeastFractionDigits && pointBetween(text, group, following));
        chain.groups.push_back(following);
        chain.joins.push_back(join);
        chain.firstValue.push_back(valuesBefore);
        group = following;
    }
    const size_t last = chain.firstValue.back();
    if (text.substr(group.end).starts_with(kMaskedSensitiveData) && mayBeKept(chain.values, last, group.digits, true)) {
        chain.keptLast = true;
        if (chain.groups.size() > 1 && keptAround(text, group.end)) {
            // The first digits of a masked number: a chain of their own.
            chain.values.resize(last);
            chain.firstValue.pop_back();
            chain.groups.pop_back();
            chain.joins.pop_back();
            chain.keptLast = false;
        }
    }
    chain.end = chain.groups.back().end;
    if (mayHoldFraction) markFractions(text, chain);
}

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

int luhnDoubled(int digit) { return digit * 2 > 9 ? digit * 2 - 9 : digit * 2; }

bool isWide(size_t digitsBefore, size_t digitsAfter) {
    return digitsBefore >= kMinGroupBeforeJoin && digitsAfter >= kMinGroupAfterJoin;
}

bool passesLuhn(const std::vector<int>& values, size_t first, size_t count) {
    int total = 0;
    for (size_t i = 0; i < count; ++i) {
        const int digit = values[first + count - 1 - i];
        total += i % 2 == 0 ? digit : luhnDoubled(digit);
    }
    return total % 10 == 0;
}

}  // namespace vemo::masking
