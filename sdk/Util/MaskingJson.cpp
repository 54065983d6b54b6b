#include "sdk/Util/MaskingJson.h"

#include <vector>

namespace vemo::masking {

namespace {

constexpr size_t kMaxExponentDigits = 2;

bool isJsonSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The character before `pos` past JSON white space (moving `pos` onto it), or 0 at the start.
char before(std::string_view text, size_t& pos) {
    while (pos > 0 && isJsonSpace(text[pos - 1])) --pos;
    return pos > 0 ? text[--pos] : '\0';
}

// Where a bare JSON value stands inside a JSON document: after "[", a key's ":" or a "," that ends
// a value, and before ",", "]" or "}".
bool startsValue(std::string_view text, size_t pos) {
    const char c = before(text, pos);
    if (c == '[') return true;
    const char earlier = before(text, pos);
    if (c == ':') return earlier == '"';
    const bool afterValue =
        earlier == '"' || earlier == ']' || earlier == '}' || earlier == 'e' || earlier == 'l' || isDigit(earlier);
    return c == ',' && afterValue;
}

bool endsValue(std::string_view text, size_t pos) {
    while (pos < text.size() && isJsonSpace(text[pos])) ++pos;
    return pos < text.size() && (text[pos] == ',' || text[pos] == ']' || text[pos] == '}');
}

size_t digitsBack(std::string_view text, size_t pos) {
    while (pos > 0 && isDigit(text[pos - 1])) --pos;
    return pos;
}

size_t digitsOn(std::string_view text, size_t pos) {
    while (pos < text.size() && isDigit(text[pos])) ++pos;
    return pos;
}

// The start of the bare JSON number whose digits go on at `pos`: its minus sign, its whole part
// when `pos` starts its fraction, its digits before the exponent when `pos` starts its exponent,
// digits run together with the ones at `pos`.
size_t numberStart(std::string_view text, size_t pos) {
    pos = digitsBack(text, pos);
    size_t mark = pos;  // the exponent's letter, if there is one
    if (mark > 0 && (text[mark - 1] == '+' || text[mark - 1] == '-')) --mark;
    if (mark >= 2 && (text[mark - 1] == 'e' || text[mark - 1] == 'E') && isDigit(text[mark - 2])) {
        pos = digitsBack(text, mark - 1);
    }
    if (pos >= 2 && text[pos - 1] == '.' && isDigit(text[pos - 2])) pos = digitsBack(text, pos - 1);
    return pos > 0 && text[pos - 1] == '-' ? pos - 1 : pos;
}

}  // namespace

size_t jsonNumberEnd(std::string_view text, size_t pos) {
    pos = digitsOn(text, pos);
    if (pos + 1 < text.size() && text[pos] == '.' && isDigit(text[pos + 1])) pos = digitsOn(text, pos + 1);
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        size_t exponent = pos + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
        if (exponent < text.size() && isDigit(text[exponent])) pos = digitsOn(text, exponent);
    }
    return pos;
}

bool QuoteParity::insideAt(std::string_view text, size_t pos) {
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

JsonQuotes jsonQuotesFor(std::string_view text, size_t begin, size_t end, QuoteParity& quotes) {
    const bool startsInString = quotes.insideAt(text, begin);
    const bool endsInString = quotes.insideAt(text, end);
    JsonQuotes quotesNeeded;
    quotesNeeded.from = startsInString ? begin : numberStart(text, begin);
    quotesNeeded.to = endsInString ? end : jsonNumberEnd(text, end);
    // Only a number inside a JSON document becomes a string: a whole text that is one number is
    // a number as any other text holds one.
    const bool opensValue = !startsInString && startsValue(text, quotesNeeded.from);
    const bool closesValue = !endsInString && endsValue(text, quotesNeeded.to);
    quotesNeeded.open = opensValue && (endsInString || closesValue);
    quotesNeeded.close = closesValue && (startsInString || quotesNeeded.open);
    return quotesNeeded;
}

std::optional<size_t> exponentCardNumber(std::string_view text, const Chain& chain) {
    if (chain.groups.size() != 2) return std::nullopt;
    const Group& whole = chain.groups[0];
    const Group& fraction = chain.groups[1];
    const bool plain = whole.digits == 1 && whole.end - whole.begin == 1 &&
                       fraction.end - fraction.begin == fraction.digits &&
                       text.substr(whole.end, fraction.begin - whole.end) == ".";
    size_t pos = fraction.end;
    if (!plain || pos >= text.size() || (text[pos] != 'e' && text[pos] != 'E')) return std::nullopt;
    if (++pos < text.size() && text[pos] == '+') ++pos;
    const size_t exponentEnd = digitsOn(text, pos);
    if (exponentEnd == pos || exponentEnd - pos > kMaxExponentDigits) return std::nullopt;
    size_t exponent = 0;
    for (; pos < exponentEnd; ++pos) exponent = exponent * 10 + static_cast<size_t>(text[pos] - '0');
    const size_t written = chain.values.size();
    const size_t digits = 1 + exponent;
    if (written < kMinCardDigits || digits < written || digits > kMaxGroupDigits) return std::nullopt;
    std::vector<int> values = chain.values;
    values.resize(digits, 0);
    if (!passesLuhn(values, 0, values.size())) return std::nullopt;
    const size_t zeros = digits - written;
    return zeros >= kKeptDigits ? 0 : kKeptDigits - zeros;
}

}  // namespace vemo::masking
