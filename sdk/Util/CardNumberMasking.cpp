#include "sdk/Util/CardNumberMasking.h"

#include "platform/foundation/Utf.h"
#include "sdk/Util/MaskingChains.h"
#include "sdk/Util/MaskingText.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace vemo {

namespace {

using masking::Chain;
using masking::Character;
using masking::characterAt;
using masking::Group;
using masking::Kind;
using masking::kKeptDigits;

struct Digit {
    size_t begin = 0;
    size_t end = 0;
};

// The digits of the groups [first, last] of the chain, in order.
std::vector<Digit> digitsOf(std::string_view text, const Chain& chain, size_t first, size_t last) {
    std::vector<Digit> digits;
    for (size_t i = first; i <= last; ++i) {
        for (size_t pos = chain.groups[i].begin; pos < chain.groups[i].end;) {
            const Character ch = characterAt(text, pos);
            digits.push_back({pos, ch.end});
            pos = ch.end;
        }
    }
    return digits;
}

// Whether the quotes before `pos` leave it inside a JSON string, counted from where the last
// call stopped (calls come in order).
class QuoteParity {
public:
    bool insideAt(std::string_view text, size_t pos) {
        for (; scanned_ < pos; ++scanned_) {
            if (text[scanned_] == '\\') {
                ++backslashes_;
                continue;
            }
            if (text[scanned_] == '"' && backslashes_ % 2 == 0) inside_ = !inside_;
            backslashes_ = 0;
        }
        return inside_;
    }

private:
    size_t scanned_ = 0;
    size_t backslashes_ = 0;
    bool inside_ = false;
};

bool isJsonSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The character before `pos` past JSON white space, or 0.
char before(std::string_view text, size_t& pos) {
    while (pos > 0 && isJsonSpace(text[pos - 1])) --pos;
    return pos > 0 ? text[--pos] : '\0';
}

// Whether a bare JSON value (no string) may start at `pos`: after "[", after a key's ":", or after
// a "," that ends a value.
bool startsJsonValue(std::string_view text, size_t pos) {
    const char c = before(text, pos);
    if (c == '[') return true;
    const char earlier = before(text, pos);
    if (c == ':') return earlier == '"';
    return c == ',' && (earlier == '"' || earlier == ']' || earlier == '}' || earlier == 'e' || earlier == 'l' ||
                        (earlier >= '0' && earlier <= '9'));
}

// Whether a bare JSON value may end at `pos`: before ",", "]" or "}".
bool endsJsonValue(std::string_view text, size_t pos) {
    while (pos < text.size() && isJsonSpace(text[pos])) ++pos;
    return pos < text.size() && (text[pos] == ',' || text[pos] == ']' || text[pos] == '}');
}

// Whether the compact form of the first kept digits reads as they did where they are written:
// dropping their separators must not finish an escape begun before them ("\u00" then "3 3").
bool readsAlike(std::string_view text, size_t begin, const std::string& compact) {
    constexpr size_t kLongestEscape = 6;
    for (size_t p = begin > kLongestEscape ? begin - kLongestEscape : 0; p < begin; ++p) {
        if (text[p] != '\\' && text[p] != '%') continue;
        const std::string probe = std::string(text.substr(p, begin - p)) + compact;
        const Character written = characterAt(text, p);
        const Character read = characterAt(probe, 0);
        if (written.kind != read.kind || written.end - p != read.end) return false;
    }
    return true;
}

// Writes the masked form of a card number's digits (12 or more) found at [begin, end) of `text`:
// the first 4, the mask text, the last 4, each digit as written (a JSON escape stays one) and the
// separators between them dropped, unless that would finish an escape begun before them. Quotes
// keep JSON valid: a number that stands bare as a JSON value ({"pan":4970…}) or that runs from a
// bare value into a string ([4970,"1000 …"]) becomes one string.
void appendMasked(std::string& out, std::string_view text, const std::vector<Digit>& digits, QuoteParity& quotes) {
    const size_t begin = digits.front().begin;
    const size_t end = digits.back().end;
    std::string first;
    for (size_t i = 0; i < kKeptDigits; ++i)
        first.append(text.substr(digits[i].begin, digits[i].end - digits[i].begin));
    if (!readsAlike(text, begin, first)) first = text.substr(begin, digits[kKeptDigits - 1].end - begin);
    std::string last;
    for (size_t i = digits.size() - kKeptDigits; i < digits.size(); ++i) {
        last.append(text.substr(digits[i].begin, digits[i].end - digits[i].begin));
    }
    const bool startsInString = quotes.insideAt(text, begin);
    const bool endsInString = quotes.insideAt(text, end);
    const bool quoteKept = first.find('"') != std::string::npos;
    const bool open =
        !quoteKept && !startsInString && startsJsonValue(text, begin) && (endsInString || endsJsonValue(text, end));
    const bool close = !quoteKept && !endsInString && endsJsonValue(text, end) && (open || startsInString);
    if (open) out.push_back('"');
    out.append(first).append(kMaskedSensitiveData).append(last);
    if (close) out.push_back('"');
}

// Masks `text`; with `cut`, the text is the start of a longer one and a chain that reaches its end
// (an escape it cut short included) is dropped: its number may go on past the cut.
std::string mask(std::string_view text, bool cut) {
    std::string out;
    out.reserve(text.size());
    QuoteParity quotes;
    size_t pos = 0;
    size_t copied = 0;  // bytes of `text` already in `out`
    while (pos < text.size()) {
        const Character ch = characterAt(text, pos);
        if (ch.kind != Kind::Digit) {
            pos = ch.end;
            continue;
        }
        const Chain chain = masking::readChain(text, pos);
        if (cut && masking::onlySeparatorsFrom(text, chain.end)) {
            out.append(text.substr(copied, pos - copied));
            return out;
        }
        const auto& groups = chain.groups;
        if (groups.size() == 1 && groups[0].digits > masking::kMaxGroupDigits) {
            // A long identifier, or a card number with its expiry run together: only the number
            // is masked.
            if (const auto number = masking::cardNumberWithExpiry(chain.values); number.count > 0) {
                const std::vector<Digit> all = digitsOf(text, chain, 0, 0);
                const std::vector<Digit> digits(all.begin() + static_cast<std::ptrdiff_t>(number.first),
                                                all.begin() + static_cast<std::ptrdiff_t>(number.first + number.count));
                out.append(text.substr(copied, digits.front().begin - copied));
                appendMasked(out, text, digits, quotes);
                copied = digits.back().end;
            }
            pos = chain.end;
            continue;
        }
        for (const auto& [first, last] : masking::cardNumbers(chain)) {
            out.append(text.substr(copied, groups[first].begin - copied));
            appendMasked(out, text, digitsOf(text, chain, first, last), quotes);
            copied = groups[last].end;
        }
        pos = chain.end;
    }
    out.append(text.substr(copied));
    return out;
}

// Masks `text` (`cut` as for `mask`), then again until nothing changes: a mask can bring kept
// digits next to digits that then read as a number. Every pass that changes the text takes 4
// digits or more out of it, so this ends.
std::string maskedThrough(std::string_view text, bool cut) {
    std::string masked = mask(text, cut);
    if (!cut && masked == text) return masked;
    for (;;) {
        std::string again = mask(masked, false);
        if (again == masked) return masked;
        masked = std::move(again);
    }
}

}  // namespace

std::string maskCardNumbers(std::string_view text) {
    if (!masking::mayHoldCardNumber(text)) return std::string(text);
    return maskedThrough(text, false);
}

std::string maskCardNumbers(std::string_view text, size_t maxBytes, std::string_view cutMarker) {
    if (text.size() <= maxBytes) return maskCardNumbers(text);
    std::string out = maskedThrough(plat::utf8Prefix(text, maxBytes), true);
    out.append(cutMarker);
    return out;
}

}  // namespace vemo
