// Card-number masking beside neighbouring numbers, on texts drawn from a fixed seed
// (tests/support/MaskingNeighbours.h): a card number in fours, then a space, a tab or '", ' and a
// number of 2 to 4 digits, an amount or a date, in a line of a log or a JSON list. The neighbour
// keeps its value and its place and the digits after the mask are the card number's own last four;
// where the digits read as a second card number, that one is hidden too.
#include "sdk/Util/CardNumberMasking.h"
#include "tests/support/MaskingNeighbours.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>

namespace {

using vemo::maskCardNumbers;

TEST(CardNumberMaskingProperty, NeighboursKeepTheirValueAndPlace) {
    constexpr int kTexts = 5000;
    constexpr size_t kShownFailures = 10;
    std::mt19937 random(20261217);
    const auto draw = [&random](size_t count) { return static_cast<size_t>(random() % count); };
    size_t whole = 0;  // texts checked whole
    size_t failures = 0;
    for (int i = 0; i < kTexts; ++i) {
        const vemo::test::NeighbourCase drawn = vemo::test::drawnNeighbourCase(draw);
        const std::string masked = maskCardNumbers(drawn.text);
        bool kept = maskCardNumbers(masked) == masked;
        if (drawn.masked.empty()) {
            kept = kept && masked.find(drawn.card.substr(4, 8)) == std::string::npos;
        } else {
            ++whole;
            kept = kept && masked == drawn.masked;
        }
        if (!kept && ++failures <= kShownFailures) {
            ADD_FAILURE() << drawn.text << "\n  masked:   " << masked
                          << "\n  expected: " << (drawn.masked.empty() ? "the card number hidden" : drawn.masked);
        }
    }
    EXPECT_EQ(failures, 0u) << "of " << kTexts << " texts";
    // A second reading needs a bare number of 2 to 4 digits after a space or a tab, and the Luhn
    // check passed by chance: few texts.
    EXPECT_GT(whole, kTexts * 95 / 100);
}

}  // namespace
