#include "sdk/Util/CardNumberMasking.h"

#include "platform/foundation/CharClass.h"
#include "platform/foundation/Utf.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace vemo {

namespace {

constexpr size_t kMinCardDigits = 12;
constexpr size_t kMaxGroupDigits = 19;
constexpr size_t kKeptDigits = 4;
constexpr size_t kMaxJoinCharacters = 3;
constexpr size_t kMinGroupBeforeJoin = 4;
constexpr size_t kMinGroupAfterJoin = 3;

enum class Kind { Digit, Separator, Other };

struct Character {
    Kind kind = Kind::Other;
    size_t end = 0;  // the byte after it
    char32_t code = 0;  // the character it stands for (digits and separators)
};

bool isSeparator(char32_t c) {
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

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The character at byte `pos`: a JSON escape ("\t", "\/", "\uXXXX") reads as the character it
// stands for, anything else as one UTF-8 code point (ill-formed bytes as "other").
Character characterAt(std::string_view text, size_t pos) {
    const char c = text[pos];
    if (c == '\\' && pos + 1 < text.size()) {
        const char escaped = text[pos + 1];
        if (escaped == 't') return {Kind::Separator, pos + 2, U'\t'};
        if (escaped == '/') return {Kind::Separator, pos + 2, U'/'};
        if (escaped == 'u' && pos + 6 <= text.size()) {
            char32_t code = 0;
            for (size_t i = pos + 2; i < pos + 6; ++i) {
                const int value = hexValue(text[i]);
                if (value < 0) return {Kind::Other, pos + 1};
                code = code * 16 + static_cast<char32_t>(value);
            }
            return {kindOf(code), pos + 6, code};
        }
        return {Kind::Other, pos + 1};
    }
    if (static_cast<unsigned char>(c) < 0x80) {
        const auto code = static_cast<char32_t>(c);
        if (plat::isAsciiDigit(c)) return {Kind::Digit, pos + 1, code};
        return {isSeparator(code) ? Kind::Separator : Kind::Other, pos + 1, code};
    }
    size_t next = pos;
    const char32_t code = plat::codePointAt(text, pos, next);
    if (next <= pos) next = pos + 1;
    return {code == U'\uFFFD' ? Kind::Other : kindOf(code), next, code};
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

// How a group is joined to the one before it.
struct Join {
    bool wide = false;  // 1 to 3 separators after a group of 4 digits or more, before one of 3 or more
    char32_t single = 0;  // the one separator character, when there is exactly one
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
    // What masking left ("4970<MASKED_SENSITIVE_DATA>0003") stays as it is: its digit groups join
    // nothing, so masking a masked text changes nothing.
    group.masked = group.digits <= kKeptDigits && (text.substr(group.end).starts_with(kMaskedSensitiveData) ||
                                                   text.substr(0, group.begin).ends_with(kMaskedSensitiveData));
    return group;
}

struct Separators {
    size_t next = 0;  // the digit after them
    size_t count = 0;
    char32_t first = 0;
};

// The join that follows `pos` (1 to 3 separators, then a digit), or nothing.
std::optional<Separators> joinAfter(std::string_view text, size_t pos) {
    Separators separators;
    while (pos < text.size()) {
        const Character ch = characterAt(text, pos);
        if (ch.kind == Kind::Digit) break;
        if (ch.kind != Kind::Separator || ++separators.count > kMaxJoinCharacters) return std::nullopt;
        if (separators.count == 1) separators.first = ch.code;
        pos = ch.end;
    }
    if (separators.count == 0 || pos >= text.size()) return std::nullopt;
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
        const auto separators = joinAfter(text, group.end);
        if (!separators) break;
        const Group following = readGroup(text, separators->next);
        if (following.masked || following.digits > kMaxGroupDigits) break;
        const Join join{group.digits >= kMinGroupBeforeJoin && following.digits >= kMinGroupAfterJoin,
                        separators->count == 1 ? separators->first : 0};
        if (!join.wide && join.single == 0) break;
        chain.firstValue.push_back(chain.values.size());
        readGroup(text, separators->next, &chain.values);
        chain.groups.push_back(following);
        chain.joins.push_back(join);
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

// Writes the masked form of the groups [first, last] of the chain: their first 4 digits, the mask
// text, their last 4 digits (they hold 12 digits or more).
void appendMasked(std::string& out, std::string_view text, const Chain& chain, size_t first, size_t last) {
    std::vector<Digit> digits;
    for (size_t i = first; i <= last; ++i) {
        const auto group = digitsOf(text, chain.groups[i]);
        digits.insert(digits.end(), group.begin(), group.end());
    }
    for (size_t i = 0; i < kKeptDigits; ++i) appendDigit(out, text, digits[i]);
    out.append(kMaskedSensitiveData);
    for (size_t i = digits.size() - kKeptDigits; i < digits.size(); ++i) appendDigit(out, text, digits[i]);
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

// Which groups of the chain belong to a card number: those inside some run of consecutive groups
// holding 12 to 19 digits in all whose joins are all wide, or all one and the same single
// separator with digits that pass the Luhn check.
std::vector<bool> coveredGroups(const Chain& chain) {
    const auto& groups = chain.groups;
    std::vector<bool> covered(groups.size(), false);
    for (size_t a = 0; a < groups.size(); ++a) {
        size_t digits = 0;
        bool allWide = true;
        bool sameSingle = true;
        for (size_t b = a; b < groups.size(); ++b) {
            if (b > a) {
                const Join& join = chain.joins[b];
                allWide = allWide && join.wide;
                sameSingle = sameSingle && join.single != 0 && (b == a + 1 || join.single == chain.joins[b - 1].single);
            }
            digits += groups[b].digits;
            if (digits > kMaxGroupDigits || (!allWide && !sameSingle)) break;
            if (digits < kMinCardDigits) continue;
            if (allWide || passesLuhn(chain.values, chain.firstValue[a], digits)) {
                for (size_t i = a; i <= b; ++i) covered[i] = true;
            }
        }
    }
    return covered;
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
        const std::vector<bool> covered = coveredGroups(chain);
        for (size_t a = 0; a < groups.size(); ++a) {
            if (!covered[a]) continue;
            size_t b = a;
            while (b + 1 < groups.size() && covered[b + 1]) ++b;
            out.append(text.substr(copied, groups[a].begin - copied));
            appendMasked(out, text, chain, a, b);
            copied = groups[b].end;
            a = b;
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
