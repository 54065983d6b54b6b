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
        if (escaped == 't' || escaped == '/') return {Kind::Separator, pos + 2};
        if (escaped == 'u' && pos + 6 <= text.size()) {
            char32_t code = 0;
            for (size_t i = pos + 2; i < pos + 6; ++i) {
                const int value = hexValue(text[i]);
                if (value < 0) return {Kind::Other, pos + 1};
                code = code * 16 + static_cast<char32_t>(value);
            }
            return {kindOf(code), pos + 6};
        }
        return {Kind::Other, pos + 1};
    }
    if (static_cast<unsigned char>(c) < 0x80) {
        if (plat::isAsciiDigit(c)) return {Kind::Digit, pos + 1};
        return {isSeparator(static_cast<char32_t>(c)) ? Kind::Separator : Kind::Other, pos + 1};
    }
    size_t next = pos;
    const char32_t code = plat::codePointAt(text, pos, next);
    if (next <= pos) next = pos + 1;
    return {code == U'\uFFFD' ? Kind::Other : kindOf(code), next};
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

// A chain as masking needs it. Up to kMaxTrackedGroups groups are kept one by one; a longer chain
// (no text of sense holds one) is only followed to its end and masked whole.
constexpr size_t kMaxTrackedGroups = 64;

struct Chain {
    std::vector<Group> groups;
    bool overlong = false;
    Group beforeLast;  // the group before the last one (overlong chains)
    size_t end = 0;
};

// Reads the group of digits that starts at `pos`.
Group readGroup(std::string_view text, size_t pos) {
    Group group{pos, pos, 0};
    while (group.end < text.size()) {
        const Character ch = characterAt(text, group.end);
        if (ch.kind != Kind::Digit) break;
        ++group.digits;
        group.end = ch.end;
    }
    // What masking left ("4970<MASKED_SENSITIVE_DATA>0003") stays as it is: its digit groups join
    // nothing, so masking a masked text changes nothing.
    group.masked = group.digits <= kKeptDigits && (text.substr(group.end).starts_with(kMaskedSensitiveData) ||
                                                   text.substr(0, group.begin).ends_with(kMaskedSensitiveData));
    return group;
}

// The byte after the join that follows `pos` (1 to 3 separators, then a digit), or nothing.
std::optional<size_t> joinAfter(std::string_view text, size_t pos) {
    size_t separators = 0;
    while (pos < text.size()) {
        const Character ch = characterAt(text, pos);
        if (ch.kind == Kind::Digit) break;
        if (ch.kind != Kind::Separator || ++separators > kMaxJoinCharacters) return std::nullopt;
        pos = ch.end;
    }
    if (separators == 0 || pos >= text.size()) return std::nullopt;
    return pos;
}

// Reads the chain that starts with the group at `pos` (a digit).
Chain readChain(std::string_view text, size_t pos) {
    Chain chain;
    Group group = readGroup(text, pos);
    chain.groups.push_back(group);
    chain.end = group.end;
    while (!group.masked && group.digits >= kMinGroupBeforeJoin && group.digits <= kMaxGroupDigits) {
        const auto next = joinAfter(text, group.end);
        if (!next) break;
        const Group following = readGroup(text, *next);
        if (following.masked || following.digits < kMinGroupAfterJoin || following.digits > kMaxGroupDigits) break;
        chain.beforeLast = group;
        group = following;
        chain.end = group.end;
        if (chain.groups.size() < kMaxTrackedGroups) {
            chain.groups.push_back(group);
        } else {
            chain.overlong = true;
            chain.groups.back() = group;  // the last group stands for the end of the chain
        }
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

// Writes the masked form of the groups [first, last]: their first 4 digits, the mask text, their
// last 4 digits. The first group holds 4 digits or more (it is joined onwards or alone with 12
// or more); the last 4 digits lie in the last two groups.
void appendMasked(std::string& out, std::string_view text, const Group& first, const Group& before, const Group& last,
                  bool lastHasBefore) {
    const auto head = digitsOf(text, first);
    for (size_t i = 0; i < kKeptDigits; ++i) appendDigit(out, text, head[i]);
    out.append(kMaskedSensitiveData);
    std::vector<Digit> tail = digitsOf(text, last);
    if (tail.size() < kKeptDigits && lastHasBefore) {
        auto previous = digitsOf(text, before);
        previous.insert(previous.end(), tail.begin(), tail.end());
        tail = std::move(previous);
    }
    for (size_t i = tail.size() - kKeptDigits; i < tail.size(); ++i) appendDigit(out, text, tail[i]);
}

bool onlySeparatorsFrom(std::string_view text, size_t pos) {
    while (pos < text.size()) {
        const Character ch = characterAt(text, pos);
        if (ch.kind != Kind::Separator) return false;
        pos = ch.end;
    }
    return true;
}

// Which groups of the chain belong to a card number: those inside some run of consecutive groups
// holding 12 to 19 digits in all.
std::vector<bool> coveredGroups(const std::vector<Group>& groups) {
    std::vector<bool> covered(groups.size(), false);
    for (size_t a = 0; a < groups.size(); ++a) {
        size_t digits = 0;
        for (size_t b = a; b < groups.size(); ++b) {
            digits += groups[b].digits;
            if (digits > kMaxGroupDigits) break;
            if (digits >= kMinCardDigits) {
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
        if (chain.overlong) {
            out.append(text.substr(copied, pos - copied));
            appendMasked(out, text, groups.front(), chain.beforeLast, groups.back(), true);
            copied = chain.end;
        } else {
            const std::vector<bool> covered = coveredGroups(groups);
            for (size_t a = 0; a < groups.size(); ++a) {
                if (!covered[a]) continue;
                size_t b = a;
                while (b + 1 < groups.size() && covered[b + 1]) ++b;
                out.append(text.substr(copied, groups[a].begin - copied));
                appendMasked(out, text, groups[a], groups[b > a ? b - 1 : a], groups[b], b > a);
                copied = groups[b].end;
                a = b;
            }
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
