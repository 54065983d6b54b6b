// Card-number masking on arbitrary text. For any input: masking never crashes, masking twice
// changes nothing, what it leaves of an ASCII text without escapes (JSON or percent) holds no
// unbroken run of 12 to 19 digits but the fraction of a number ("0.30000000000000004"), whole or
// cut at any point, and a cut text keeps its limit.
// A card number drawn from the input (its check digit made to pass the Luhn check) is written in a
// layout the input picks: groups of one to four digits joined by one join throughout, fours joined
// by joins that change from join to join, pairs joined by two joins taking turns, a JSON list of
// quoted fours as a compact, a default or a pretty-printing writer writes it (also inside a JSON
// string, once or twice), fours in a column-aligned log. A join is drawn by class: spaces, marks,
// a line break with an indent or beside a mark, invisible characters, each plain, as a JSON escape
// one level deep or two, as a hex or braced escape ("\xa0", "\u{a0}"), or percent-encoded
// (non-ASCII ones as UTF-8); the digits are written
// plainly, as JSON escapes one level deep or two, full-width, or as surrogate pairs; one line break
// with an indent may stand inside a group or in place of a join, and the mask text may stand right
// before or after the number. However it is written, and wherever the text is cut the way callers
// cut it, no five digits of it in a row remain beyond its first six and its last four, also
// between the input's own text. Written with its expiry, it is masked to exactly its first and
// last four digits beside the expiry; written as any bare JSON number (sign, fraction, exponent,
// run together with its expiry) in a JSON document, the JSON stays valid, and as the whole text it
// gains no quotes. A card number in fours beside a neighbouring number (tests/support/
// MaskingNeighbours.h) is masked to its own first and last four, the neighbour kept as it was.
#include "sdk/Util/CardNumberMasking.h"
#include "tests/support/MaskingNeighbours.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

const std::string kMask(vemo::kMaskedSensitiveData);

// Bytes of the input drawn one after the other (round and round), for the layout of a number.
class Draw {
public:
    Draw(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    size_t operator()(size_t count) { return count == 0 ? 0 : data_[next_++ % size_] % count; }
    template <class T, size_t N> const T& from(const std::array<T, N>& choices) { return choices[(*this)(N)]; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t next_ = 0;
};

// The digits of a card number of 12 to 19 digits, the last one chosen so that the number passes
// the Luhn check.
std::string drawnCardNumber(Draw& draw) {
    const size_t length = 12 + draw(8);
    std::string digits;
    for (size_t i = 0; i + 1 < length; ++i) digits.push_back(static_cast<char>('0' + draw(10)));
    int total = 0;
    for (size_t i = 0; i < digits.size(); ++i) {
        const int digit = digits[digits.size() - 1 - i] - '0';
        total += i % 2 == 0 ? (digit * 2 > 9 ? digit * 2 - 9 : digit * 2) : digit;
    }
    digits.push_back(static_cast<char>('0' + (10 - total % 10) % 10));
    return digits;
}

// Joins by class, plain, escaped (once, twice) and percent-encoded.
constexpr std::array<std::string_view, 27> kMarksAndSpaces = {
    " ",       "-",         ".",        "/",      "\t",     "\u00a0", "  ",    ", ",         "_",
    "+",       "\u2013",    "'",        "\u201d", "\u3000", "\\t",    "\\/",   "\\\"",       "\\\\t",
    "\\u00a0", "\\\\u00a0", "\\\\\\\"", "%20",    "%2C",    "%C2%A0", "\\xa0", "\\xc2\\xa0", "\\u{a0}"};
constexpr std::array<std::string_view, 9> kWide = {
    "    ", "        ", "\t\t", " \t ", " -  ", "\", \"", "\\\", \\\"", "                                ", "  /  "};
constexpr std::array<std::string_view, 10> kLineBreaks = {"\n",  "\r\n",   "\\n",    "\\r\\n", "\\\\n",
                                                          "%0A", "%0D%0A", "\u2028", ".\r\n",  "-\n"};
constexpr std::array<std::string_view, 5> kIndents = {"", "  ", "    ", "\t", "\\t"};
constexpr std::array<std::string_view, 12> kInvisible = {"\u200b",    "\u200c", "\u200d",  "\u2060",
                                                         "\ufeff",    "\u00ad", "\\u200b", "\\\\u2060",
                                                         "%E2%80%8B", "%C2%AD", "\u061c",  "\\xad"};

std::string drawnJoin(Draw& draw) {
    switch (draw(5)) {
    case 0: return std::string(draw.from(kWide));
    case 1: return std::string(draw.from(kLineBreaks)) + std::string(draw.from(kIndents));
    case 2: return std::string(draw.from(kInvisible));
    default: return std::string(draw.from(kMarksAndSpaces));
    }
}

// One digit as written: plainly, as a JSON escape once or twice, full-width, or as a surrogate
// pair (a mathematical bold digit) once or twice.
enum class DigitForm { Plain, Escaped, EscapedTwice, FullWidth, Surrogates, SurrogatesTwice };

std::string writtenDigit(char digit, DigitForm form) {
    const int value = digit - '0';
    char out[32];
    switch (form) {
    case DigitForm::Plain: return std::string(1, digit);
    case DigitForm::Escaped: std::snprintf(out, sizeof out, "\\u003%d", value); return out;
    case DigitForm::EscapedTwice: std::snprintf(out, sizeof out, "\\\\u003%d", value); return out;
    case DigitForm::FullWidth: return {'\xef', '\xbc', static_cast<char>('\x90' + value)};
    case DigitForm::Surrogates: std::snprintf(out, sizeof out, "\\ud835\\udf%02x", 0xce + value); return out;
    case DigitForm::SurrogatesTwice: std::snprintf(out, sizeof out, "\\\\ud835\\\\udf%02x", 0xce + value); return out;
    }
    return {};
}

// Digit groups of a number as written: the groups and the join before each (the first empty).
struct Layout {
    std::vector<std::string> groups;
    std::vector<std::string> joins;
};

Layout grouped(const std::string& digits, size_t size, bool wideLast) {
    Layout layout;
    for (size_t i = 0; i < digits.size(); i += size) {
        const bool last = wideLast && digits.size() - i < size + 3 && digits.size() - i > size;
        layout.groups.push_back(digits.substr(i, last ? std::string::npos : size));
        layout.joins.emplace_back();
        if (last) break;
    }
    return layout;
}

std::string written(const Layout& layout, DigitForm form) {
    std::string text;
    for (size_t i = 0; i < layout.groups.size(); ++i) {
        text.append(layout.joins[i]);
        for (char digit : layout.groups[i]) text.append(writtenDigit(digit, form));
    }
    return text;
}

// The number in one of the layouts the rule covers, perhaps with one line break and an indent
// added inside a group or in place of a join.
std::string writtenCardNumber(const std::string& digits, Draw& draw) {
    Layout layout;
    std::string before;
    std::string after;
    bool lineBreakAllowed = true;
    switch (draw(6)) {
    case 0: {  // one join throughout, groups of 1 to 4 digits
        layout = grouped(digits, 1 + draw(4), false);
        const std::string join = drawnJoin(draw);
        for (size_t i = 1; i < layout.joins.size(); ++i) layout.joins[i] = join;
        break;
    }
    case 1:  // fours, the join changing from join to join
        layout = grouped(digits, 4, true);
        for (size_t i = 1; i < layout.joins.size(); ++i) layout.joins[i] = drawnJoin(draw);
        break;
    case 2: {  // pairs, two joins taking turns (neither a lone point or comma)
        constexpr std::array<std::string_view, 8> kTurns = {" ", "-", "/", "  ", "_", "\t", "%20", "\u200b"};
        const size_t first = draw(kTurns.size());
        const size_t second = (first + 1 + draw(kTurns.size() - 1)) % kTurns.size();
        layout = grouped(digits, 2, false);
        for (size_t i = 1; i < layout.joins.size(); ++i) layout.joins[i] = kTurns[i % 2 == 1 ? first : second];
        break;
    }
    case 3: {  // a JSON list of quoted fours: compact, as a default writer spaces it, pretty-printed,
        // and inside a JSON string once or twice
        constexpr std::array<std::string_view, 3> kQuotes = {"\"", "\\\"", "\\\\\\\""};
        constexpr std::array<std::string_view, 6> kBetween = {",", ", ", ",\n    ", ",\r\n\t\t", ",\\n  ", ",\\\\n  "};
        const std::string quote(draw.from(kQuotes));
        const std::string join = quote + std::string(draw.from(kBetween)) + quote;
        layout = grouped(digits, 4, false);
        for (size_t i = 1; i < layout.joins.size(); ++i) layout.joins[i] = join;
        before = "[" + quote;
        after = quote + "]";
        lineBreakAllowed = false;
        break;
    }
    case 4: {  // a column-aligned log: fours and the same run of spaces or tabs
        layout = grouped(digits, 4, true);
        const std::string join(4 + draw(29), draw(2) == 0 ? ' ' : '\t');
        for (size_t i = 1; i < layout.joins.size(); ++i) layout.joins[i] = join;
        break;
    }
    default: {  // invisible characters after every digit, or between fours
        const bool everyDigit = draw(2) == 0;
        layout = grouped(digits, everyDigit ? 1 : 4, !everyDigit);
        const std::string join(draw.from(kInvisible));
        for (size_t i = 1; i < layout.joins.size(); ++i) layout.joins[i] = join;
        break;
    }
    }
    if (lineBreakAllowed && draw(2) == 1) {  // a line break and an indent inside a group, or for a join
        const size_t at = draw(layout.groups.size());
        std::string& group = layout.groups[at];
        const std::string lineBreak = std::string(draw.from(kLineBreaks)) + std::string(draw.from(kIndents));
        const bool bare = lineBreak[0] != '.' && lineBreak[0] != '-';  // a line break with spaces only
        if (group.size() > 1 && bare && draw(2) == 0) {
            // Split the group: its digits become two groups.
            const size_t split = 1 + draw(group.size() - 1);
            layout.groups.insert(layout.groups.begin() + static_cast<std::ptrdiff_t>(at) + 1, group.substr(split));
            layout.groups[at].resize(split);
            layout.joins.insert(layout.joins.begin() + static_cast<std::ptrdiff_t>(at) + 1, lineBreak);
        } else if (at > 0 && bare) {
            layout.joins[at] = lineBreak;
        }
    }
    constexpr std::array<DigitForm, 8> kForms = {DigitForm::Plain,      DigitForm::Plain,          DigitForm::Plain,
                                                 DigitForm::Escaped,    DigitForm::EscapedTwice,   DigitForm::FullWidth,
                                                 DigitForm::Surrogates, DigitForm::SurrogatesTwice};
    return before + written(layout, draw.from(kForms)) + after;
}

// The digits a reader sees in a masked text: digits in order (escapes read, full-width and
// mathematical bold digits as the digit), separators and invisible characters skipped, anything
// else (the mask text too) as "|".
std::string seenDigits(std::string_view text) {
    std::string seen;
    const auto hexAt = [&text](size_t at, size_t count) {
        if (at + count > text.size()) return -1;
        int value = 0;
        for (size_t i = at; i < at + count; ++i) {
            const char c = text[i];
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0) return -1;
            value = value * 16 + digit;
        }
        return value;
    };
    constexpr std::array<std::string_view, 21> kSkipped = {
        "\u00a0", "\u2013", "\u2028", "\u201d", "\u3000", "\u200b", "\u200c", "\u200d", "\u2060", "\ufeff", "\u00ad",
        "\u2014", "\u2212", "\u2019", "\u201c", "\u2018", "\u202f", "\u2007", "\u2009", "\u200a", "\u061c"};
    for (size_t i = 0; i < text.size();) {
        const std::string_view rest = text.substr(i);
        size_t backslashes = 0;
        while (backslashes < rest.size() && backslashes < 3 && rest[backslashes] == '\\') ++backslashes;
        if (rest.starts_with(kMask)) {
            seen.push_back('|');
            i += kMask.size();
        } else if (backslashes > 0 && backslashes < rest.size() && rest[backslashes] == 'u' &&
                   hexAt(i + backslashes + 1, 4) >= 0) {
            const int unit = hexAt(i + backslashes + 1, 4);
            size_t length = backslashes + 5;
            if (unit >= 0xD800 && unit <= 0xDBFF && rest.substr(length).starts_with(rest.substr(0, backslashes)) &&
                rest.size() > length + backslashes && rest[length + backslashes] == 'u' &&
                hexAt(i + length + backslashes + 1, 4) >= 0) {
                const int low = hexAt(i + length + backslashes + 1, 4);
                const int code = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                if (code >= 0x1D7CE && code <= 0x1D7FF) seen.push_back(static_cast<char>('0' + (code - 0x1D7CE) % 10));
                length += backslashes + 5;
            } else if (unit >= '0' && unit <= '9') {
                seen.push_back(static_cast<char>(unit));
            } else if (unit >= 0xFF10 && unit <= 0xFF19) {
                seen.push_back(static_cast<char>('0' + unit - 0xFF10));
            }
            i += length;
        } else if (backslashes > 0 && backslashes < rest.size() && rest[backslashes] == 'x' &&
                   hexAt(i + backslashes + 1, 2) >= 0) {
            i += backslashes + 3;  // "\xa0", as separators and invisible characters are escaped
        } else if (backslashes > 0 && rest.substr(backslashes).starts_with("u{") &&
                   rest.find('}', backslashes) != std::string_view::npos) {
            i += rest.find('}', backslashes) + 1;  // "\u{a0}"
        } else if (backslashes > 0 && backslashes < rest.size() &&
                   std::string_view("nrt/\"").find(rest[backslashes]) != std::string_view::npos) {
            i += backslashes + 1;
        } else if (rest[0] == '%' && hexAt(i + 1, 2) >= 0) {
            i += 3;
        } else if (rest[0] >= '0' && rest[0] <= '9') {
            seen.push_back(rest[0]);
            ++i;
        } else if (rest.starts_with("\xef\xbc") && rest.size() >= 3 && rest[2] >= '\x90' && rest[2] <= '\x99') {
            seen.push_back(static_cast<char>('0' + (rest[2] - '\x90')));
            i += 3;
        } else if (std::string_view(" \t\n\r-./,_+\"'").find(rest[0]) != std::string_view::npos) {
            ++i;
        } else if (const auto skipped = std::find_if(kSkipped.begin(), kSkipped.end(),
                                                     [&rest](std::string_view s) { return rest.starts_with(s); });
                   skipped != kSkipped.end()) {
            i += skipped->size();
        } else {
            seen.push_back('|');
            ++i;
        }
    }
    return seen;
}

// Aborts when `masked` shows five digits of `digits` in a row other than within its first six and
// its last four (digits the input's own text `own` shows are not counted).
void checkHidden(const std::string& digits, std::string_view masked, std::string_view own) {
    const std::string seen = seenDigits(masked);
    const std::string ownSeen = seenDigits(own);
    const std::string firstSix = digits.substr(0, 6);
    for (size_t i = 0; i + 5 <= digits.size(); ++i) {
        const std::string window = digits.substr(i, 5);
        if (firstSix.find(window) != std::string::npos || ownSeen.find(window) != std::string::npos) continue;
        if (seen.find(window) != std::string::npos) {
            std::fprintf(stderr, "card number %s shows %s in: %.*s\n", digits.c_str(), window.c_str(),
                         static_cast<int>(masked.size()), masked.data());
            std::abort();
        }
    }
}

// Run together with its expiry, after it or before it: exactly its first and last four remain,
// beside the expiry (a short number and its expiry may read as one number).
void checkWithExpiry(const std::string& digits, Draw& draw) {
    const int month = 1 + static_cast<int>(draw(12));
    const int year = static_cast<int>(draw(100));
    const std::string expiry = {static_cast<char>('0' + month / 10), static_cast<char>('0' + month % 10),
                                static_cast<char>('0' + year / 10), static_cast<char>('0' + year % 10)};
    const std::string masked = digits.substr(0, 4) + kMask + digits.substr(digits.size() - 4);
    const std::string n = draw(2) == 0 ? digits + expiry : expiry + digits;
    const std::string readings[] = {
        n.substr(0, 4) + kMask + n.substr(n.size() - 4),  // one group of 12 to 19 digits
        masked + expiry,
        expiry + masked,
        n.substr(0, 4) + kMask + n.substr(n.size() - 8, 4) + n.substr(n.size() - 4),
        n.substr(0, 4) + kMask + n.substr(n.size() - 10, 4) + n.substr(n.size() - 6),
    };
    const std::string got = vemo::maskCardNumbers("|" + n + "|");
    const auto matches = [&](const std::string& reading) { return got == "|" + reading + "|"; };
    if (std::none_of(std::begin(readings), std::end(readings), matches)) std::abort();
}

// The number written as bare JSON numbers of every form: the JSON stays valid and the number
// hidden.
void checkAsJsonNumber(const std::string& digits) {
    // The exponent form a writer gives its value as a double: the digits, the last zeros left out.
    std::string mantissa = digits.substr(0, 1) + "." + digits.substr(1);
    while (mantissa.back() == '0') mantissa.pop_back();
    if (mantissa.back() == '.') mantissa.pop_back();
    const std::string exponent = mantissa + "e+" + std::to_string(digits.size() - 1);
    const bool leadingZero = digits[0] == '0';
    std::vector<std::string> texts = {"[" + digits.substr(0, 4) + ",\"" + digits.substr(4) + "\"]"};
    if (!leadingZero) {
        std::vector<std::string> numbers = {digits, "-" + digits, digits + ".0", digits + "1226"};
        // Written in exponent form with 12 digits or more (fewer are left as they are).
        if (mantissa.size() >= 13) numbers.push_back(exponent);
        for (const std::string& number : numbers) {
            texts.push_back("{\"pan\":" + number + "}");
            texts.push_back("[" + number + ", true]");
            texts.push_back(number);
        }
    }
    for (const std::string& json : texts) {
        const std::string masked = vemo::maskCardNumbers(json);
        const bool document = json[0] == '{' || json[0] == '[';
        if (document && nlohmann::json::accept(json) && !nlohmann::json::accept(masked)) {
            std::fprintf(stderr, "JSON made invalid: %s -> %s\n", json.c_str(), masked.c_str());
            std::abort();
        }
        if (!document && masked.find('"') != std::string::npos) {
            std::fprintf(stderr, "quotes added: %s -> %s\n", json.c_str(), masked.c_str());
            std::abort();
        }
        // The expiry stays beside the mask (checkWithExpiry tells what remains then), and so does
        // a fraction: its digits are not the number's.
        if (json.find(digits + "1226") != std::string::npos) continue;
        std::string shown = masked;
        if (const size_t fraction = shown.find(".0"); fraction != std::string::npos) shown.erase(fraction, 2);
        checkHidden(digits, shown, "");
    }
}

// A card number in fours beside a neighbouring number: masked to its own first and last four, the
// neighbour kept; where the digits read as a second card number, hidden.
void checkNeighbours(const uint8_t* data, size_t size) {
    Draw draw(data, size);
    const vemo::test::NeighbourCase drawn = vemo::test::drawnNeighbourCase(draw);
    const std::string masked = vemo::maskCardNumbers(drawn.text);
    const bool kept =
        drawn.masked.empty() ? masked.find(drawn.card.substr(4, 8)) == std::string::npos : masked == drawn.masked;
    if (!kept || vemo::maskCardNumbers(masked) != masked) {
        std::fprintf(stderr, "neighbour: %s -> %s\n", drawn.text.c_str(), masked.c_str());
        std::abort();
    }
}

void checkDrawnCardNumber(const uint8_t* data, size_t size, std::string_view text) {
    Draw draw(data, size);
    const std::string digits = drawnCardNumber(draw);
    if (draw(6) == 0) return checkWithExpiry(digits, draw);
    checkAsJsonNumber(digits);
    std::string number = writtenCardNumber(digits, draw);
    switch (draw(6)) {
    case 0: number = kMask + number; break;
    case 1: number += kMask; break;
    default: break;
    }
    // Alone, and cut the way callers cut, at every byte.
    const std::string alone = "#" + number + "#";
    checkHidden(digits, vemo::maskCardNumbers(alone), "");
    for (size_t bytes = 1; bytes < alone.size(); ++bytes) {
        const std::string cut = vemo::maskCardNumbers(alone, bytes, "~");
        if (cut.size() > bytes + 1) std::abort();
        checkHidden(digits, cut, "");
    }
    // Between the input's own text: hidden, and masking twice changes nothing.
    const std::string embedded = std::string(text) + "#" + number + "#" + std::string(text);
    const std::string once = vemo::maskCardNumbers(embedded);
    if (vemo::maskCardNumbers(once) != once) std::abort();
    checkHidden(digits, once, text);
    const std::string joined = std::string(text) + " " + number + " " + std::string(text);
    const std::string joinedOnce = vemo::maskCardNumbers(joined);
    if (vemo::maskCardNumbers(joinedOnce) != joinedOnce) std::abort();
}

// Whether an ASCII text shows an unbroken run of 12 to 19 digits other than the fraction of a
// number: after a point and a whole part of 1 to 3 digits, no other point beside them.
bool showsDigitRun(std::string_view text) {
    const auto isDigit = [&text](size_t at) { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
    size_t run = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (isDigit(i)) {
            ++run;
            continue;
        }
        const size_t start = i - run;
        size_t whole = 0;  // digits before a point before the run
        while (start >= 2 && whole + 2 <= start && isDigit(start - 2 - whole)) ++whole;
        const size_t wholeStart = start - 1 - whole;
        const bool fraction = whole >= 1 && whole <= 3 && text[start - 1] == '.' &&
                              (whole == 1 || text[wholeStart] != '0') &&
                              !(wholeStart >= 2 && text[wholeStart - 1] == '.' && isDigit(wholeStart - 2)) &&
                              !(i < text.size() && text[i] == '.' && isDigit(i + 1));
        if (run >= 12 && run <= 19 && !fraction) return true;
        run = 0;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string masked = vemo::maskCardNumbers(text);
    if (vemo::maskCardNumbers(masked) != masked) std::abort();
    const bool plain = std::all_of(
        text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80 && c != '\\' && c != '%'; });
    if (plain && showsDigitRun(masked)) std::abort();
    for (size_t bytes : {size / 2, size > 0 ? static_cast<size_t>(data[0]) % size : 0}) {
        const std::string cut = vemo::maskCardNumbers(text, bytes, "...");
        if (cut.size() > bytes + 3) std::abort();
        if (plain && showsDigitRun(cut)) std::abort();
    }
    if (size >= 24) {
        checkDrawnCardNumber(data, size, text.substr(0, size / 4));
        checkNeighbours(data, size);
    }
    return 0;
}
