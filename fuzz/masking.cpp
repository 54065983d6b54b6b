// Card-number masking on arbitrary text: never crashes, masking twice changes nothing, and what
// it leaves of an ASCII text without escapes holds no unbroken run of 12 to 19 digits. A card
// number drawn from the input (its check digit made to pass the Luhn check) written in groups of
// one, two (pairs) or three digits joined by one separator the input picks is masked down to its
// first and last four digits, and masking it next to the input's own text changes nothing twice.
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

void checkGroupedCardNumber(const uint8_t* data, std::string_view text) {
    static constexpr std::array<std::string_view, 6> kSeparators = {" ", "-", ".", "/", "\t", "\u00a0"};
    const std::string digits = drawnCardNumber(data);
    const std::string_view separator = kSeparators[data[19] % kSeparators.size()];
    const size_t groupSize = 1 + data[19] / kSeparators.size() % 3;
    std::string written;
    for (size_t i = 0; i < digits.size(); i += groupSize) {
        if (i > 0) written.append(separator);
        written.append(digits.substr(i, groupSize));
    }
    const std::string expected =
        "|" + digits.substr(0, 4) + std::string(vemo::kMaskedSensitiveData) + digits.substr(digits.size() - 4) + "|";
    if (vemo::maskCardNumbers("|" + written + "|") != expected) std::abort();
    const std::string embedded = std::string(text) + " " + written + " " + std::string(text);
    const std::string masked = vemo::maskCardNumbers(embedded);
    if (vemo::maskCardNumbers(masked) != masked) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string masked = vemo::maskCardNumbers(text);
    if (vemo::maskCardNumbers(masked) != masked) std::abort();
    const bool plain = text.find('\\') == std::string_view::npos && std::all_of(text.begin(), text.end(), [](char c) {
                           return static_cast<unsigned char>(c) < 0x80;
                       });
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
