#pragma once
// Texts that write a card number in fours beside a neighbouring number, and what card-number
// masking (sdk/Util/CardNumberMasking.h) must make of them: the card number becomes its first four
// digits, the mask text and its own last four; every other character stays where it was, so the
// neighbour keeps its value and its place. Shared by the masking tests and the masking fuzz target,
// which draw the texts from their own sources. Header only, stateless.
//
// A text is a context, the card number (16 digits passing the Luhn check, in fours joined by a
// space or a dash), a separator (a space, a tab, or the end of a JSON string and a comma, '", '),
// the neighbour (a number of 2 to 4 digits, an amount, a date) and a context after it.
//
// Some neighbours make a second reading of the digits that masking must hide as it would a card
// number, for it is written as one: a number of 2 or 3 digits after a space or a tab that with the
// card number makes 18 or 19 digits passing the Luhn check (one number in fours), or a number of
// 4 digits that with the card number's last 12 digits, or its last 8 or 4 and a year after it,
// makes 16 or 12 passing it (a second number in fours; masked text that shows the card number's
// last four must not show one). Then only the card number's hiding is checked.

#include <array>
#include <string>
#include <string_view>

namespace vemo::test {

struct NeighbourCase {
    std::string text;
    std::string masked;  // what masking must give; empty where a second reading must be hidden
    std::string card;  // the card number's digits
};

// Whether the digits pass the Luhn check.
inline bool passesLuhnCheck(std::string_view digits) {
    int total = 0;
    for (size_t i = 0; i < digits.size(); ++i) {
        int digit = digits[digits.size() - 1 - i] - '0';
        if (i % 2 == 1) digit = digit * 2 > 9 ? digit * 2 - 9 : digit * 2;
        total += digit;
    }
    return total % 10 == 0;
}

// A text as above; `draw(n)` gives a number from 0 to n - 1.
template <class Draw> NeighbourCase drawnNeighbourCase(Draw&& draw) {
    const auto digits = [&draw](size_t count, bool leadingZero) {
        std::string text;
        for (size_t i = 0; i < count; ++i) {
            text.push_back(static_cast<char>('0' + (i == 0 && !leadingZero ? 1 + draw(9) : draw(10))));
        }
        return text;
    };
    NeighbourCase drawn;
    drawn.card = digits(15, true);
    for (char check = '0'; check <= '9'; ++check) {
        if (passesLuhnCheck(drawn.card + check)) {
            drawn.card.push_back(check);
            break;
        }
    }
    const std::string join = draw(3) == 0 ? "-" : " ";
    std::string written;
    for (size_t i = 0; i < 16; i += 4) written += (i > 0 ? join : "") + drawn.card.substr(i, 4);
    const std::string masked = drawn.card.substr(0, 4) + "<MASKED_SENSITIVE_DATA>" + drawn.card.substr(12);

    enum class Separator { Space, Tab, Json } separator = static_cast<Separator>(draw(3));
    const bool json = separator == Separator::Json;
    std::string neighbour;
    bool number = false;
    const size_t year = 2000 + draw(40);
    const std::string day = std::to_string(10 + draw(18));
    const std::string month = "0" + std::to_string(1 + draw(9));
    switch (draw(6)) {
    case 0:
    case 1:
        neighbour = digits(2 + draw(3), false);
        number = true;
        break;
    case 2: neighbour = digits(1 + draw(4), false) + (json || draw(2) == 0 ? "." : ",") + digits(2, true); break;
    case 3: neighbour = std::to_string(year) + "-" + month + "-" + day; break;
    case 4: neighbour = day + "/" + month + "/" + std::to_string(year); break;
    default: neighbour = day + "." + month + "." + std::to_string(year); break;
    }
    if (json && (neighbour.find('-') != std::string::npos || neighbour.find('/') != std::string::npos ||
                 neighbour.find('.') != neighbour.rfind('.'))) {
        neighbour = "\"" + neighbour + "\"";  // a date is a JSON string
    }

    constexpr std::array<std::string_view, 4> kBefore = {"", "paid ", "A-1042    ", "card: "};
    constexpr std::array<std::string_view, 3> kAfter = {"", " EUR", "  2024-05-17"};
    const std::string before = json ? "{\"rows\":[[\"" : std::string(kBefore[draw(kBefore.size())]);
    const std::string after = json ? ", \"EUR\"]]}" : std::string(kAfter[draw(kAfter.size())]);
    const std::string between = separator == Separator::Space ? " " : separator == Separator::Tab ? "\t" : "\", ";
    drawn.text = before + written + between + neighbour + after;

    // A second reading of the digits, as a card number would be written.
    bool secondReading = false;
    if (number && !json) {
        if (neighbour.size() == 4) {
            // Also the card number's last 8 or 4 digits, the neighbour and the year after it.
            const bool yearAfter = after.starts_with("  2024");
            secondReading = passesLuhnCheck(drawn.card.substr(4) + neighbour) ||
                            (yearAfter && passesLuhnCheck(drawn.card.substr(8) + neighbour + "2024")) ||
                            (yearAfter && passesLuhnCheck(drawn.card.substr(12) + neighbour + "2024"));
        }
        if (neighbour.size() == 3) secondReading = passesLuhnCheck(drawn.card + neighbour);
        if (neighbour.size() == 2) secondReading = between == join && passesLuhnCheck(drawn.card + neighbour);
    }
    if (!secondReading) drawn.masked = before + masked + between + neighbour + after;
    return drawn;
}

}  // namespace vemo::test
