// Card-number masking on arbitrary text. For any input: masking never crashes, masking twice
// changes nothing, and what it leaves of an ASCII text without escapes (JSON or percent) holds no
// unbroken run of 12 to 19 digits, whole or cut at any point.
// A card number drawn from the input (its check digit made to pass the Luhn check) is written in a
// layout the input picks: groups of one to four digits joined by one separator throughout, fours
// joined by separators that change from join to join, pairs joined by two separators taking turns,
// a JSON list of quoted fours; every separator written plainly or as a JSON or percent escape, the
// digits perhaps as JSON escapes, one line break perhaps inside a group or in place of a join, and
// the mask text perhaps right before it. However it is written, and wherever the text is cut the
// way callers cut it, no five digits of it in a row remain beyond its first six and its last four,
// also between the input's own text. Written with its expiry, it is masked to exactly its first
// and last four digits beside the expiry; written as a bare JSON value, the JSON stays valid.
#include "sdk/Util/CardNumberMasking.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

const std::string kMask(vemo::kMaskedSensitiveData);

// Bytes of the input drawn one after the other (round and round), for the layout of a number.
class Draw {
public:
    Draw(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    size_t operator()(size_t count) { return count == 0 ? 0 : data_[next_++ % size_] % count; }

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

// The separators a card number's groups may be joined by, plain and escaped.
constexpr std::array<std::string_view, 22> kSeparators = {
    " ", "-",   ".",   "/",   "\t",  "\u00a0",  "  ",   ", ",     "\n",  "\\n",    "_",
    "+", "%20", "%2C", "\\t", "\\/", "\\u00a0", "\r\n", "\\r\\n", "%0A", "%0D%0A", "\u2013"};
// A line break where a text wraps, plain and escaped.
constexpr std::array<std::string_view, 6> kLineBreaks = {"\n", "\r\n", "\\n", "\\r\\n", "%0A", "%0D%0A"};

// Digit groups of a number as written: group sizes and the separators before each group.
struct Layout {
    std::vector<std::string> groups;
    std::vector<std::string> joins;  // before each group, the first one empty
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

std::string written(const Layout& layout) {
    std::string text;
    for (size_t i = 0; i < layout.groups.size(); ++i) text.append(layout.joins[i]).append(layout.groups[i]);
    return text;
}

// The number in one of the layouts the rule covers, with one line break perhaps added.
std::string writtenCardNumber(const std::string& digits, Draw& draw) {
    Layout layout;
    switch (draw(4)) {
    case 0: {  // one separator throughout, groups of 1 to 4 digits
        layout = grouped(digits, 1 + draw(4), false);
        const std::string_view separator = kSeparators[draw(kSeparators.size())];
        for (size_t i = 1; i < layout.joins.size(); ++i) layout.joins[i] = separator;
        break;
    }
    case 1:  // fours, the separator changing from join to join
        layout = grouped(digits, 4, true);
        for (size_t i = 1; i < layout.joins.size(); ++i) layout.joins[i] = kSeparators[draw(kSeparators.size())];
        break;
    case 2: {  // pairs, two separators taking turns (neither a lone point or comma)
        constexpr std::array<std::string_view, 7> kTurns = {" ", "-", "/", "  ", "_", "\t", "%20"};
        const size_t first = draw(kTurns.size());
        const size_t second = (first + 1 + draw(kTurns.size() - 1)) % kTurns.size();
        layout = grouped(digits, 2, false);
        for (size_t i = 1; i < layout.joins.size(); ++i) layout.joins[i] = kTurns[i % 2 == 1 ? first : second];
        break;
    }
    default:  // a JSON list of quoted fours
        layout = grouped(digits, 4, false);
        for (size_t i = 1; i < layout.joins.size(); ++i) layout.joins[i] = "\",\"";
        break;
    }
    const bool json = layout.joins.size() > 1 && layout.joins[1] == "\",\"";
    const size_t width = !json && draw(4) == 0 ? 6 : 1;  // digits as JSON escapes, "\u0034"
    if (width > 1) {
        for (auto& group : layout.groups) {
            std::string escaped;
            for (char digit : group) escaped.append("\\u003").push_back(digit);
            group = escaped;
        }
    }
    if (draw(2) == 1) {  // a line break inside a group, or in place of a join
        const size_t at = draw(layout.groups.size());
        std::string& group = layout.groups[at];
        const std::string_view lineBreak = kLineBreaks[draw(kLineBreaks.size())];
        if (group.size() > width && draw(2) == 0) {
            group.insert(width * (1 + draw(group.size() / width - 1)), lineBreak);
        } else if (at > 0) {
            layout.joins[at] = lineBreak;
        }
    }
    return json ? "[\"" + written(layout) + "\"]" : written(layout);
}

// The digits a reader sees in a masked text: digits in order, escapes read, separators skipped,
// anything else (the mask text too) as "|".
std::string seenDigits(std::string_view text) {
    std::string seen;
    for (size_t i = 0; i < text.size();) {
        const std::string_view rest = text.substr(i);
        const auto hex = [&](size_t from, size_t count) {
            return rest.size() >= from + count &&
                   std::all_of(rest.begin() + static_cast<std::ptrdiff_t>(from),
                               rest.begin() + static_cast<std::ptrdiff_t>(from + count),
                               [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
        };
        if (rest.starts_with(kMask)) {
            seen.push_back('|');
            i += kMask.size();
        } else if (rest.starts_with("\\u") && hex(2, 4)) {
            if (rest.starts_with("\\u003") && rest[5] >= '0' && rest[5] <= '9') seen.push_back(rest[5]);
            i += 6;
        } else if (rest.size() >= 2 && rest[0] == '\\' &&
                   std::string_view("nrt/").find(rest[1]) != std::string_view::npos) {
            i += 2;
        } else if (rest[0] == '%' && hex(1, 2)) {
            i += 3;
        } else if (rest[0] >= '0' && rest[0] <= '9') {
            seen.push_back(rest[0]);
            ++i;
        } else if (std::string_view(" \t\n\r-./,_+\"").find(rest[0]) != std::string_view::npos) {
            ++i;
        } else if (rest.starts_with("\u00a0") || rest.starts_with("\u2013")) {
            i += rest.starts_with("\u00a0") ? 2 : 3;
        } else {
            seen.push_back('|');
            ++i;
        }
    }
    return seen;
}

// Aborts when `masked` shows five digits of `digits` in a row other than within its first six
// (digits the input's own text `own` shows are not counted).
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

void checkDrawnCardNumber(const uint8_t* data, size_t size, std::string_view text) {
    Draw draw(data, size);
    const std::string digits = drawnCardNumber(draw);
    if (draw(6) == 0) return checkWithExpiry(digits, draw);
    // As a bare JSON value: still valid JSON.
    for (const std::string& json :
         {"{\"pan\":" + digits + "}", "[" + digits.substr(0, 4) + ",\"" + digits.substr(4) + "\"]"}) {
        const std::string masked = vemo::maskCardNumbers(json);
        if (nlohmann::json::accept(json) && !nlohmann::json::accept(masked)) std::abort();
        checkHidden(digits, masked, "");
    }
    std::string number = writtenCardNumber(digits, draw);
    if (draw(4) == 0) number = kMask + number;
    // Alone, and cut the way callers cut, at every byte.
    const std::string alone = "#" + number + "#";
    checkHidden(digits, vemo::maskCardNumbers(alone), "");
    for (size_t bytes = 1; bytes < alone.size(); ++bytes)
        checkHidden(digits, vemo::maskCardNumbers(alone, bytes, "~"), "");
    // Between the input's own text: hidden, and masking twice changes nothing.
    const std::string embedded = std::string(text) + "#" + number + "#" + std::string(text);
    const std::string once = vemo::maskCardNumbers(embedded);
    if (vemo::maskCardNumbers(once) != once) std::abort();
    checkHidden(digits, once, text);
    const std::string joined = std::string(text) + " " + number + " " + std::string(text);
    const std::string joinedOnce = vemo::maskCardNumbers(joined);
    if (vemo::maskCardNumbers(joinedOnce) != joinedOnce) std::abort();
}

// Whether an ASCII text shows an unbroken run of 12 to 19 digits.
bool showsDigitRun(std::string_view text) {
    size_t run = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            ++run;
            continue;
        }
        if (run >= 12 && run <= 19) return true;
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
        if (cut.size() > bytes * 3 + 64) std::abort();
        if (plain && showsDigitRun(cut)) std::abort();
    }
    if (size >= 24) checkDrawnCardNumber(data, size, text.substr(0, size / 4));
    return 0;
}
