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

// Where a bare JSON value may stand: after "[", a key's ":" or a "," that ends a value, and
// before ",", "]" or "}"; or at the start or the end of the text.
enum class Edge { None, Value, Text };

Edge valueStart(std::string_view text, size_t pos) {
    const char c = before(text, pos);
    if (c == '\0') return Edge::Text;
    if (c == '[') return Edge::Value;
    const char earlier = before(text, pos);
    if (c == ':') return earlier == '"' ? Edge::Value : Edge::None;
    const bool afterValue =
        earlier == '"' || earlier == ']' || earlier == '}' || earlier == 'e' || earlier == 'l' || isDigit(earlier);
    return c == ',' && afterValue ? Edge::Value : Edge::None;
}

Edge valueEnd(std::string_view text, size_t pos) {
    while (pos < text.size() && isJsonSpace(text[pos])) ++pos;
    if (pos == text.size()) return Edge::Text;
    return text[pos] == ',' || text[pos] == ']' || text[pos] == '}' ? Edge::Value : Edge::None;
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
// when `pos` starts its fraction, digits run together with the ones at `pos`.
size_t numberStart(std::string_view text, size_t pos) {
    pos = digitsBack(text, pos);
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

namespace {

// Whether `token` is one JSON number: -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
bool isJsonNumber(std::string_view token) {
    size_t pos = token.starts_with('-') ? 1 : 0;
    const size_t whole = digitsOn(token, pos);
    if (whole == pos || (token[pos] == '0' && whole > pos + 1)) return false;
    pos = whole;
    if (pos < token.size() && token[pos] == '.') {
        const size_t fraction = digitsOn(token, pos + 1);
        if (fraction == pos + 1) return false;
        pos = fraction;
    }
    if (pos < token.size() && (token[pos] == 'e' || token[pos] == 'E')) {
        ++pos;
        if (pos < token.size() && (token[pos] == '+' || token[pos] == '-')) ++pos;
        const size_t exponent = digitsOn(token, pos);
        if (exponent == pos) return false;
        pos = exponent;
    }
    return pos == token.size();
}

}  // namespace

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
    const Edge start = startsInString ? Edge::None : valueStart(text, quotesNeeded.from);
    const Edge stop = endsInString ? Edge::None : valueEnd(text, quotesNeeded.to);
    // A whole text is a JSON value of its own only when it is one number.
    const bool wholeNumber = start == Edge::Text && stop == Edge::Text &&
                             isJsonNumber(text.substr(quotesNeeded.from, quotesNeeded.to - quotesNeeded.from));
    const bool startsValue = start == Edge::Value || wholeNumber;
    const bool endsValue = stop == Edge::Value || wholeNumber;
    quotesNeeded.open = startsValue && (endsInString || endsValue);
    quotesNeeded.close = endsValue && (startsInString || quotesNeeded.open);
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
