// Which brands the card-number field takes once a payment-method category was chosen: the verdict
// on a brand, and the brand a number is detected as through the names the field filters by.
#include "sdk/Engine/PaymentForm/Renderer/PANBrandAcceptance.h"

#include "platform/testing/TestEnv.h"
#include "sdk/Engine/PaymentForm/Detector/BrandDetectorFactory.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vemo {
namespace {

using Names = std::vector<std::string>;
using Category = std::optional<Names>;
using Verdict = PANBrandAcceptance::Verdict;

// Gives the failure messages a word for a verdict. The switch has no default branch, so a compiler
// can warn about an enumerator without a case; "?" covers a value outside the enumerators.
const char* show(Verdict verdict) {
    switch (verdict) {
    case Verdict::accepted: return "accepted";
    case Verdict::unlisted: return "unlisted";
    case Verdict::refused: return "refused";
    }
    return "?";
}

// Holds the any-brand card DEFAULT and five brands. The order matters, because the detection-name
// test compares whole vectors with it.
const Names kFiveCards{"DEFAULT", "VISA", "MASTERCARD", "CB", "AMEX", "MAESTRO"};
const Names kCreditCards{"VISA", "MASTERCARD", "AMEX"};
// CB stands before VISA here but after it in kFiveCards, so an expected result shows which list
// sets the order. Neither category lists DEFAULT, which is what makes both of them restrict.
const Names kDebitCards{"CB", "VISA", "MAESTRO"};

// The rows pin a two-step rule. A category restricts when it is non-empty and lacks DEFAULT; a
// brand outside it is then refused, except DEFAULT itself. Whatever passes is accepted if the
// description's cards name it and unlisted if not.
TEST(BrandAcceptance, ABrandOutsideARestrictingCategoryIsRefused) {
    struct Case {
        const char* name;
        Names cards;
        // No value and an empty list give the same result: both leave the description's cards to
        // decide.
        Category category;
        std::string brand;
        Verdict expected;
    };
    // AMEX against the cards VISA and DEFAULT with kCreditCards passes the category but is not
    // named by the cards, so it is unlisted: DEFAULT among the cards does not stand in for a
    // recognised brand. MAESTRO with the same category is refused before the cards count.
    const Case cases[] = {
        {"no category, a card of the description", kFiveCards, std::nullopt, "MAESTRO", Verdict::accepted},
        {"no category, not a card of the description", {"VISA"}, std::nullopt, "MAESTRO", Verdict::unlisted},
        {"no category, only the any-brand card", {"DEFAULT"}, std::nullopt, "MAESTRO", Verdict::unlisted},
        {"no category, an unrecognised number, any-brand card",
         {"DEFAULT"},
         std::nullopt,
         "DEFAULT",
         Verdict::accepted},
        {"credit cards, a brand it lists", kFiveCards, kCreditCards, "VISA", Verdict::accepted},
        {"credit cards, a card of the description it does not list", kFiveCards, kCreditCards, "MAESTRO",
         Verdict::refused},
        {"debit cards, the same brand listed", kFiveCards, kDebitCards, "MAESTRO", Verdict::accepted},
        {"debit cards, a brand it does not list", kFiveCards, kDebitCards, "MASTERCARD", Verdict::refused},
        {"credit cards, an unrecognised number, any-brand card", kFiveCards, kCreditCards, "DEFAULT",
         Verdict::accepted},
        {"credit cards, an unrecognised number, no any-brand card",
         {"VISA", "AMEX"},
         kCreditCards,
         "DEFAULT",
         Verdict::unlisted},
        {"credit cards over an any-brand-only description, a listed brand",
         {"DEFAULT"},
         kCreditCards,
         "VISA",
         Verdict::unlisted},
        {"credit cards over an any-brand-only description, an unlisted brand",
         {"DEFAULT"},
         kCreditCards,
         "MAESTRO",
         Verdict::refused},
        {"a category listing the any-brand card restricts nothing", kFiveCards, Names{"VISA", "DEFAULT"}, "MAESTRO",
         Verdict::accepted},
        {"an empty category stands for the description", kFiveCards, Names{}, "MAESTRO", Verdict::accepted},
        {"a listed brand the description lacks", {"VISA", "DEFAULT"}, kCreditCards, "AMEX", Verdict::unlisted},
        {"names compare with their case", kFiveCards, Names{"visa"}, "VISA", Verdict::refused},
    };
    for (const auto& c : cases) {
        const Verdict got = PANBrandAcceptance::verdict(c.brand, c.cards, c.category);
        EXPECT_EQ(got, c.expected) << c.name << ": " << show(got) << ", expected " << show(c.expected);
    }
}

// Runs the chain from a number to a verdict: detectionNames gives the names, prepare makes a
// filter of them, detect returns the brands, and the first of these is judged against the same
// cards and category.
TEST(BrandAcceptance, ANumberIsDetectedAmongTheCategorysBrandsThenJudged) {
    plat::TestEnv env;
    const auto detector = BrandDetectorFactory::getDetector(BrandDetectorType::kBinRange);
    // A null detector ends the test here, before the loop dereferences it.
    ASSERT_TRUE(detector);
    struct Case {
        const char* name;
        Names cards;
        Category category;
        std::string number;
        std::string brand;  // the first detected brand
        Verdict expected;
        // Rows that leave this out expect a single brand; the co-badged rows state it because the
        // category changes the count.
        size_t brands = 1;  // how many brands were detected
    };
    // The co-badged number gives two brands with kDebitCards, which lists CB and VISA, but VISA
    // alone with kCreditCards, whose detection names lack CB.
    const Case cases[] = {
        {"VISA in credit cards", kFiveCards, kCreditCards, "4111111111111111", "VISA", Verdict::accepted},
        {"MAESTRO in credit cards", kFiveCards, kCreditCards, "6759120000000000018", "MAESTRO", Verdict::refused},
        {"MAESTRO in debit cards", kFiveCards, kDebitCards, "6759120000000000018", "MAESTRO", Verdict::accepted},
        {"MASTERCARD in debit cards", kFiveCards, kDebitCards, "5555555555554444", "MASTERCARD", Verdict::refused},
        {"CB and VISA co-badged in credit cards: VISA alone", kFiveCards, kCreditCards, "4970120000000012", "VISA",
         Verdict::accepted, 1},
        {"CB and VISA co-badged in debit cards: both", kFiveCards, kDebitCards, "4970120000000012", "VISA",
         Verdict::accepted, 2},
        {"an unrecognised number in credit cards", kFiveCards, kCreditCards, "12345678901237", "DEFAULT",
         Verdict::accepted},
        {"MAESTRO with only the any-brand card, no category",
         {"DEFAULT"},
         std::nullopt,
         "6759120000000000018",
         "MAESTRO",
         Verdict::unlisted},
        {"MAESTRO with no category", kFiveCards, std::nullopt, "6759120000000000018", "MAESTRO", Verdict::accepted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The names do not hide a recognised brand. With kCreditCards they lack MAESTRO, yet its
        // number must still come back as MAESTRO and be refused; reported as DEFAULT it would be
        // accepted, since kFiveCards holds DEFAULT.
        const BrandFilter filter = detector->prepare(PANBrandAcceptance::detectionNames(c.cards, c.category));
        const BrandList detected = detector->detect(c.number, filter);
        // This has to stop the test, because front() on an empty list is undefined. A wrong size
        // is merely recorded, so the brand and verdict are still compared.
        ASSERT_FALSE(detected.empty());
        EXPECT_EQ(detected.size(), c.brands);
        const std::string brand = detected.front().brandName;
        EXPECT_EQ(brand, c.brand);
        const Verdict got = PANBrandAcceptance::verdict(brand, c.cards, c.category);
        EXPECT_EQ(got, c.expected) << show(got) << ", expected " << show(c.expected);
    }
}

// The result is the description's cards filtered by the category, with DEFAULT kept although the
// category does not name it. A category that is absent, empty or lists DEFAULT filters nothing.
TEST(BrandAcceptance, DetectionNamesKeepTheDescriptionsOrderAndItsAnyBrandCard) {
    struct Case {
        const char* name;
        Names cards;
        Category category;
        Names expected;
    };
    // With kDebitCards, MASTERCARD and AMEX drop out and VISA stays ahead of CB as in kFiveCards.
    // When no card matches, as with DEFAULT and CB against kCreditCards, the cards come back whole
    // instead of being cut down to DEFAULT.
    const Case cases[] = {
        {"no category", kFiveCards, std::nullopt, kFiveCards},
        {"credit cards", kFiveCards, kCreditCards, {"DEFAULT", "VISA", "MASTERCARD", "AMEX"}},
        {"debit cards, in the description's order", kFiveCards, kDebitCards, {"DEFAULT", "VISA", "CB", "MAESTRO"}},
        {"empty category", kFiveCards, Names{}, kFiveCards},
        {"a category listing the any-brand card", kFiveCards, Names{"DEFAULT", "VISA"}, kFiveCards},
        {"a category listing none of the cards", {"DEFAULT", "CB"}, kCreditCards, {"DEFAULT", "CB"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PANBrandAcceptance::detectionNames(c.cards, c.category), c.expected) << c.name;
}

}  // namespace
}  // namespace vemo
