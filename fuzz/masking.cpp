// Card-number masking on arbitrary text: never crashes, masking twice changes nothing, and what
// it leaves of an ASCII text without escapes (JSON or percent) holds no unbroken run of 12 to 19
// digits. A card number drawn from the input (its check digit made to pass the Luhn check) is
// masked down to its first and last four digits in every layout the input picks: in groups of one
// to four digits joined by one separator throughout (spaces, two spaces, ", ", newlines, a JSON
// "\n", "_", "+", "%20", dashes…), in fours joined by separators that change from join to join,
// in pairs joined by two separators taking turns, as a JSON list of quoted fours, or run together
// with an expiry written after it or before it (the expiry then stays beside the mask); and
// masking it next to the input's own text changes nothing twice and leaves none of its runs of 12
// digits or more.
#include "sdk/Util/CardNumberMasking.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// The digits of a card number of 12 to 19 digits drawn from `data` (at least 20 bytes), the last
// one chosen so that the number passes the Luhn check.
std::string drawnCardNumber(const uint8_t* data) {
    const size_t length = 12 + data[0] % 8;
    std::string digits;
    for (size_t i = 0; i + 1 < length; ++i) digits.push_back(static_cast<char>('0' + data[1 + i] % 10));
    int total = 0;
    for (size_t i = 0; i < digits.size(); ++i) {
        const int digit = digits[digits.size() - 1 - i] - '0';
        total += i % 2 == 0 ? (digit * 2 > 9 ? digit * 2 - 9 : digit * 2) : digit;
    }
    digits.push_back(static_cast<char>('0' + (10 - total % 10) % 10));
    return digits;
}

// The separators a card number's groups may be joined by.
constexpr std::array<std::string_view, 13> kSeparators = {" ",  "-",  ".",   "/", "\t", "\u00a0", "  ",
                                                          ", ", "\n", "\\n", "_", "+",  "%20"};

// The digits in groups of `groupSize` (a last group of fewer than 3 digits joins the one before
// it when `wide`), joined by the separator `pick(join)` chooses.
template <typename Pick> std::string grouped(const std::string& digits, size_t groupSize, bool wide, Pick pick) {
    std::string written;
    size_t join = 0;
    for (size_t i = 0; i < digits.size(); i += groupSize) {
        const bool last = wide && digits.size() - i < groupSize + 3 && digits.size() - i > groupSize;
        if (i > 0) written.append(kSeparators[pick(join++) % kSeparators.size()]);
        written.append(digits.substr(i, last ? std::string::npos : groupSize));
        if (last) break;
    }
    return written;
}

void checkGroupedCardNumber(const uint8_t* data, std::string_view text) {
    const std::string digits = drawnCardNumber(data);
    const std::string masked = digits.substr(0, 4) + std::string(vemo::kMaskedSensitiveData);
    std::string written;
    std::string expected;
    switch (data[19] % 6) {
    case 0:  // one separator throughout, groups of 1 to 4 digits
        written = grouped(digits, 1 + data[18] % 4, false, [data](size_t) { return data[17]; });
        expected = masked + digits.substr(digits.size() - 4);
        break;
    case 1:  // fours, the separator changing from join to join
        written = grouped(digits, 4, true, [data](size_t join) { return data[14 + join]; });
        expected = masked + digits.substr(digits.size() - 4);
        break;
    case 2: {  // pairs, two separators taking turns (neither a lone point or comma)
        constexpr std::array<std::string_view, 6> kTurns = {" ", "-", "/", "  ", "_", "\t"};
        const std::string_view first = kTurns[data[17] % kTurns.size()];
        const std::string_view second = kTurns[(data[17] + 1 + data[16] % (kTurns.size() - 1)) % kTurns.size()];
        for (size_t i = 0; i < digits.size(); i += 2) {
            if (i > 0) written.append(i % 4 == 2 ? first : second);
            written.append(digits.substr(i, 2));
        }
        expected = masked + digits.substr(digits.size() - 4);
        break;
    }
    case 3:  // a JSON list of quoted fours
        written = "[\"" + grouped(digits, 4, false, [](size_t) { return 0; }) + "\"]";
        for (size_t at = written.find(' '); at != std::string::npos; at = written.find(' ', at)) {
            written.replace(at, 1, "\",\"");
        }
        expected = "[\"" + masked + digits.substr(digits.size() - 4) + "\"]";
        break;
    case 4: {  // its expiry written before it
        const std::string expiry = {static_cast<char>('0' + (1 + data[17] % 12) / 10),
                                    static_cast<char>('0' + (1 + data[17] % 12) % 10),
                                    static_cast<char>('0' + data[18] % 10), static_cast<char>('0' + data[16] % 10)};
        written = expiry + digits;
        const std::string mask(vemo::kMaskedSensitiveData);
        if (written.size() <= 19) {  // one group of 12 to 19 digits
            expected = written.substr(0, 4) + mask + written.substr(written.size() - 4);
            break;
        }
        // The digits may also read as a number with its expiry after it (MMYY or MMYYYY): either
        // way only the first and the last four digits of a number remain.
        const std::string n = written;
        const std::string readings[] = {
            expiry + masked + digits.substr(digits.size() - 4),
            n.substr(0, 4) + mask + n.substr(n.size() - 8, 4) + n.substr(n.size() - 4),
            n.substr(0, 4) + mask + n.substr(n.size() - 10, 4) + n.substr(n.size() - 6),
        };
        const std::string got = vemo::maskCardNumbers("|" + written + "|");
        if (std::find_if(std::begin(readings), std::end(readings),
                         [&](const std::string& reading) { return got == "|" + reading + "|"; }) == std::end(readings))
            std::abort();
        break;
    }
    default: {  // run together with its expiry (a shorter number and its expiry are one number)
        const int month = 1 + data[17] % 12;
        const int year = data[18] % 100;
        const std::string expiry = {static_cast<char>('0' + month / 10), static_cast<char>('0' + month % 10),
                                    static_cast<char>('0' + year / 10), static_cast<char>('0' + year % 10)};
        written = digits + expiry;
        expected = written.size() <= 19 ? masked + written.substr(written.size() - 4)
                                        : masked + digits.substr(digits.size() - 4) + expiry;
        break;
    }
    }
    if (!expected.empty() && vemo::maskCardNumbers("|" + written + "|") != "|" + expected + "|") std::abort();
    const std::string embedded = std::string(text) + " " + written + " " + std::string(text);
    const std::string once = vemo::maskCardNumbers(embedded);
    if (vemo::maskCardNumbers(once) != once) std::abort();
    const std::string middle = digits.substr(2, digits.size() - 4);
    if (text.find(middle) == std::string_view::npos && once.find(middle) != std::string::npos) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string masked = vemo::maskCardNumbers(text);
    if (vemo::maskCardNumbers(masked) != masked) std::abort();
    const bool plain = std::all_of(
        text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80 && c != '\\' && c != '%'; });
    size_t run = 0;
    for (size_t i = 0; i <= masked.size(); ++i) {
        if (i < masked.size() && masked[i] >= '0' && masked[i] <= '9') {
            ++run;
            continue;
        }
        if (plain && run >= 12 && run <= 19) std::abort();
        run = 0;
    }
    const std::string cut = vemo::maskCardNumbers(text, size / 2, "...");
    if (cut.size() > size / 2 * 3 + 64) std::abort();
    if (size >= 20) checkGroupedCardNumber(data, text);
    return 0;
}
