#include "sdk/Util/CardNumberMasking.h"

#include "platform/foundation/CharClass.h"
#include "platform/foundation/Utf.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace vemo {

namespace {

constexpr size_t kMinCardDigits = 12;
constexpr size_t kMaxGroupDigits = 19;
constexpr size_t kKeptDigits = 4;
constexpr size_t kMaxJoinCharacters = 3;
constexpr size_t kMinGroupBeforeJoin = 4;
constexpr size_t kMinGroupAfterJoin = 3;
// An expiry written right after a card number: MMYY or MMYYYY.
constexpr size_t kExpiryDigits[] = {4, 6};

enum class Kind { Digit, Separator, Other };

struct Character {
    Kind kind = Kind::Other;
    size_t end = 0;  // the byte after it
    char32_t code = 0;  // the character it stands for (digits and separators)
    bool weak = false;  // a separator that joins only digits that pass the Luhn check
};

// Separators that also split lists, words and encoded text (newlines, commas, underscores, plus
// signs, the quotes around a list's texts); their percent-encoded forms are weak too.
bool isWeakSeparator(char32_t c) {
    return c == U'\n' || c == U'\r' || c == U',' || c == U'_' || c == U'+' || c == U'"';
}

bool isSeparator(char32_t c) {
    if (isWeakSeparator(c)) return true;
    switch (c) {
    case U' ':
    case U'\t':
    case U'-':
    case U'.':
    case U'/':
    case U'\u00A0':  // no-break space
    case U'\u2007':  // figure space
    case U'\u202F':  // narrow no-break space
    case U'\u3000':  // ideographic space
    case U'\u2010':  // hyphen
    case U'\u2011':  // non-breaking hyphen
    case U'\u2012':  // figure dash
    case U'\u2013':  // en dash
    case U'\u2014':  // em dash
    case U'\u2015':  // horizontal bar
    case U'\u2212':  // minus sign
    case U'\uFE58':  // small em dash
    case U'\uFE63':  // small hyphen-minus
    case U'\uFF0D':  // full-width hyphen-minus
    case U'\uFF0E':  // full-width full stop
    case U'\uFF0F':  // full-width solidus
    case U'\u2044':  // fraction slash
    case U'\u2215':  // division slash
        return true;
    default: return c >= U'\u2000' && c <= U'\u200A';  // the typographic spaces
    }
}

Kind kindOf(char32_t c) {
    if (plat::decimalDigitValue(c) >= 0) return Kind::Digit;
    return isSeparator(c) ? Kind::Separator : Kind::Other;
}

Character separatorOrOther(char32_t code, size_t end) {
    if (!isSeparator(code)) return {Kind::Other, end, code};
    return {Kind::Separator, end, code, isWeakSeparator(code)};
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The character at byte `pos`: a JSON escape ("\t", "\n", "\r", "\/", "\uXXXX") reads as the
// character it stands for, a percent-encoded ASCII separator ("%20", "%2C", "%0A"…) as a weak
// separator, anything else as one UTF-8 code point (ill-formed bytes as "other").
Character characterAt(std::string_view text, size_t pos) {
    const char c = text[pos];
    if (c == '\\' && pos + 1 < text.size()) {
        const char escaped = text[pos + 1];
        if (escaped == 't') return separatorOrOther(U'\t', pos + 2);
        if (escaped == 'n') return separatorOrOther(U'\n', pos + 2);
        if (escaped == 'r') return separatorOrOther(U'\r', pos + 2);
        if (escaped == '/') return separatorOrOther(U'/', pos + 2);
        if (escaped == 'u' && pos + 6 <= text.size()) {
            char32_t code = 0;
            for (size_t i = pos + 2; i < pos + 6; ++i) {
                const int value = hexValue(text[i]);
                if (value < 0) return {Kind::Other, pos + 1};
                code = code * 16 + static_cast<char32_t>(value);
            }
            if (kindOf(code) == Kind::Digit) return {Kind::Digit, pos + 6, code};
            return separatorOrOther(code, pos + 6);
        }
        return {Kind::Other, pos + 1};
    }
    if (c == '%' && pos + 3 <= text.size()) {
        const int high = hexValue(text[pos + 1]);
        const int low = hexValue(text[pos + 2]);
        const auto code = static_cast<char32_t>(high * 16 + low);
        if (high >= 0 && low >= 0 && high < 8 && isSeparator(code)) return {Kind::Separator, pos + 3, code, true};
        return {Kind::Other, pos + 1};
    }
    if (static_cast<unsigned char>(c) < 0x80) {
        const auto code = static_cast<char32_t>(c);
        if (plat::isAsciiDigit(c)) return {Kind::Digit, pos + 1, code};
        return separatorOrOther(code, pos + 1);
    }
    size_t next = pos;
    const char32_t code = plat::codePointAt(text, pos, next);
    if (next <= pos) next = pos + 1;
    if (code == U'\uFFFD') return {Kind::Other, next};
    if (kindOf(code) == Kind::Digit) return {Kind::Digit, next, code};
    return separatorOrOther(code, next);
}

// Whether the text could hold 12 digits at all: ASCII digits, escapes and non-ASCII characters
// are the only ways to write one.
bool mayHoldCardNumber(std::string_view text) {
    size_t candidates = 0;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (plat::isAsciiDigit(c) || c == '\\' || byte >= 0xC0) {
            if (++candidates >= kMinCardDigits) return true;
        }
    }
    return false;
}

struct Digit {
    size_t begin = 0;
    size_t end = 0;
};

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

int digitValue(char32_t code) {
    return plat::isAsciiDigit(code) ? static_cast<int>(code - U'0') : plat::decimalDigitValue(code);
}

// Reads the group of digits that starts at `pos`; with `values`, appends the digits' values.
Group readGroup(std::string_view text, size_t pos, std::vector<int>* values = nullptr) {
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

// Reads the chain that starts with the group at `pos` (a digit).
Chain readChain(std::string_view text, size_t pos) {
    Chain chain;
    chain.firstValue.push_back(0);
    Group group = readGroup(text, pos, &chain.values);
    chain.groups.push_back(group);
    chain.joins.push_back({});
    chain.end = group.end;
    while (!group.masked && group.digits <= kMaxGroupDigits) {
        auto separators = joinAfter(text, group.end);
        if (!separators) break;
        const Group following = readGroup(text, separators->next);
        if (following.masked || following.digits > kMaxGroupDigits) break;
        separators->join.wide = group.digits >= kMinGroupBeforeJoin && following.digits >= kMinGroupAfterJoin;
        chain.firstValue.push_back(chain.values.size());
        readGroup(text, separators->next, &chain.values);
        chain.groups.push_back(following);
        chain.joins.push_back(separators->join);
        group = following;
        chain.end = group.end;
    }
    return chain;
}

// The digits of a group, in order.
std::vector<Digit> digitsOf(std::string_view text, const Group& group) {
    std::vector<Digit> digits;
    for (size_t pos = group.begin; pos < group.end;) {
        const Character ch = characterAt(text, pos);
        digits.push_back({pos, ch.end});
        pos = ch.end;
    }
    return digits;
}

void appendDigit(std::string& out, std::string_view text, const Digit& digit) {
    out.append(text.substr(digit.begin, digit.end - digit.begin));
}

// Writes the masked form of a card number's digits (12 or more): the first 4, the mask text, the
// last 4.
void appendMasked(std::string& out, std::string_view text, const std::vector<Digit>& digits) {
    for (size_t i = 0; i < kKeptDigits; ++i) appendDigit(out, text, digits[i]);
    out.append(kMaskedSensitiveData);
    for (size_t i = digits.size() - kKeptDigits; i < digits.size(); ++i) appendDigit(out, text, digits[i]);
}

// The digits of the groups [first, last] of the chain.
std::vector<Digit> digitsOf(std::string_view text, const Chain& chain, size_t first, size_t last) {
    std::vector<Digit> digits;
    for (size_t i = first; i <= last; ++i) {
        const auto group = digitsOf(text, chain.groups[i]);
        digits.insert(digits.end(), group.begin(), group.end());
    }
    return digits;
}

bool onlySeparatorsFrom(std::string_view text, size_t pos) {
    while (pos < text.size()) {
        const Character ch = characterAt(text, pos);
        if (ch.kind != Kind::Separator) return false;
        pos = ch.end;
    }
    return true;
}

// Whether `count` digit values starting at `first` pass the Luhn check.
bool passesLuhn(const std::vector<int>& values, size_t first, size_t count) {
    int total = 0;
    for (size_t i = 0; i < count; ++i) {
        const int digit = values[first + count - 1 - i];
        total += i % 2 == 0 ? digit : (digit * 2 > 9 ? digit * 2 - 9 : digit * 2);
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

// Where a card number lies among the digits of a group.
struct Stretch {
    size_t first = 0;
    size_t count = 0;  // 0: none
};

// In a group of more than 19 digits (`values`), the card number run together with its expiry,
// written after it or before it.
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

// The card numbers of the chain, as runs of consecutive groups [first, last] holding 12 to 19
// digits in all, joined either by card-number joins of strong separators only, or, when the digits
// pass the Luhn check, by the same separators throughout, by two kinds of join taking turns (neither
// a decimal mark: amounts "10.00 20.00 …" stay), or by card-number joins of any separators. Runs that share a group are one: a number's digits never show around another's mask.
std::vector<std::pair<size_t, size_t>> cardNumbers(const Chain& chain) {
    const auto& groups = chain.groups;
    std::vector<std::pair<size_t, size_t>> found;
    for (size_t a = 0; a < groups.size(); ++a) {
        size_t digits = 0;
        bool allWide = true;
        bool allStrong = true;
        bool allSame = true;
        bool alternating = true;  // two joins taking turns ("49-70 10-00 …")
        for (size_t b = a; b < groups.size(); ++b) {
            if (b > a) {
                const Join& join = chain.joins[b];
                allWide = allWide && join.wide;
                allStrong = allStrong && !join.weak;
                allSame = allSame && (b == a + 1 || join.sameSeparatorsAs(chain.joins[b - 1]));
                alternating =
                    alternating && !join.isDecimalMark() && (b < a + 3 || join.sameSeparatorsAs(chain.joins[b - 2]));
            }
            digits += groups[b].digits;
            if (digits > kMaxGroupDigits || (!allWide && !allSame && !alternating)) break;
            if (digits < kMinCardDigits) continue;
            if ((allWide && allStrong) || passesLuhn(chain.values, chain.firstValue[a], digits)) {
                if (!found.empty() && a <= found.back().second) {
                    found.back().second = std::max(found.back().second, b);
                } else {
                    found.emplace_back(a, b);
                }
            }
        }
    }
    return found;
}

// Masks `text`; with `cut`, the text is the start of a longer one and a chain that reaches its end
// is dropped (its number may go on past the cut).
std::string mask(std::string_view text, bool cut) {
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    size_t copied = 0;  // bytes of `text` already in `out`
    while (pos < text.size()) {
        const Character ch = characterAt(text, pos);
        if (ch.kind != Kind::Digit) {
            pos = ch.end;
            continue;
        }
        const Chain chain = readChain(text, pos);
        if (cut && onlySeparatorsFrom(text, chain.end)) {
            out.append(text.substr(copied, pos - copied));
            return out;
        }
        const auto& groups = chain.groups;
        if (groups.size() == 1 && groups[0].digits > kMaxGroupDigits) {
            // A long identifier, or a card number with its expiry run together: only the number
            // is masked.
            if (const Stretch number = cardNumberWithExpiry(chain.values); number.count > 0) {
                const std::vector<Digit> all = digitsOf(text, groups[0]);
                const std::vector<Digit> digits(all.begin() + static_cast<std::ptrdiff_t>(number.first),
                                                all.begin() + static_cast<std::ptrdiff_t>(number.first + number.count));
                out.append(text.substr(copied, digits.front().begin - copied));
                appendMasked(out, text, digits);
                copied = digits.back().end;
            }
            pos = chain.end;
            continue;
        }
        for (const auto& [first, last] : cardNumbers(chain)) {
            out.append(text.substr(copied, groups[first].begin - copied));
            appendMasked(out, text, digitsOf(text, chain, first, last));
            copied = groups[last].end;
        }
        pos = chain.end;
    }
    out.append(text.substr(copied));
    return out;
}

}  // namespace

std::string maskCardNumbers(std::string_view text) {
    if (!mayHoldCardNumber(text)) return std::string(text);
    return mask(text, false);
}

std::string maskCardNumbers(std::string_view text, size_t maxBytes, std::string_view cutMarker) {
    if (text.size() <= maxBytes) return maskCardNumbers(text);
    std::string out = mask(plat::utf8Prefix(text, maxBytes), true);
    out.append(cutMarker);
    return out;
}

}  // namespace vemo
