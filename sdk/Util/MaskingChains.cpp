#include "sdk/Util/MaskingChains.h"

#include "sdk/Util/CardNumberMasking.h"
#include "sdk/Util/MaskingText.h"

#include <algorithm>

namespace vemo::masking {

namespace {

constexpr size_t kMaxHeadDigits = kMaxGroupDigits - 1;
constexpr size_t kMinGroupBeforeJoin = 4;
constexpr size_t kMinGroupAfterJoin = 3;
// An expiry written right after a card number or right before it: MMYY or MMYYYY.
constexpr size_t kExpiryDigits[] = {4, 6};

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

bool maskEndsAt(std::string_view text, size_t pos) { return text.substr(0, pos).ends_with(kMaskedSensitiveData); }

// Whether a digit, however written, ends at `pos`.
bool digitEndsAt(std::string_view text, size_t pos) {
    // A UTF-8 digit (1 to 4 bytes), a JSON escape ("\u0034" behind 1 to 3 backslashes), a
    // surrogate pair ("\ud835\udfd2" behind 1 to 3 backslashes).
    constexpr size_t kLengths[] = {1, 2, 3, 4, 6, 7, 8, 12, 14, 16};
    for (size_t length : kLengths) {
        if (length > pos) break;
        const Character ch = characterAt(text, pos - length);
        if (ch.kind == Kind::Digit && ch.end == pos) return true;
    }
    return false;
}

}  // namespace

void readChain(std::string_view text, size_t pos, JoinKinds& kinds, Chain& chain) {
    chain.groups.clear();
    chain.joins.clear();
    chain.values.clear();
    chain.firstValue.clear();
    chain.keptFirst = chain.keptLast = false;
    Group group = readGroup(text, pos, chain.values);
    chain.groups.push_back(group);
    chain.joins.emplace_back();
    chain.firstValue.push_back(0);
    chain.end = group.end;
    if (maskEndsAt(text, group.begin) && mayBeKept(chain.values, 0, group.digits, true)) {
        // Digits on both sides of the mask text are what masking left of one number: these are
        // its last digits, a chain of their own.
        if (digitEndsAt(text, group.begin - kMaskedSensitiveData.size())) return;
        chain.keptFirst = true;
    }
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
        chain.groups.push_back(following);
        chain.joins.push_back(join);
        chain.firstValue.push_back(valuesBefore);
        group = following;
    }
    if (text.substr(group.end).starts_with(kMaskedSensitiveData) &&
        mayBeKept(chain.values, chain.firstValue.back(), group.digits, false)) {
        chain.keptLast = true;
        const size_t afterMask = group.end + kMaskedSensitiveData.size();
        if (chain.groups.size() > 1 && afterMask < text.size() && characterAt(text, afterMask).kind == Kind::Digit) {
            // The first digits of a masked number: a chain of their own.
            chain.values.resize(chain.firstValue.back());
            chain.firstValue.pop_back();
            chain.groups.pop_back();
            chain.joins.pop_back();
            chain.keptLast = false;
        }
    }
    chain.end = chain.groups.back().end;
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
