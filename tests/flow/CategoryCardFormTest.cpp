// The card form of a payment-method category played key by key through the driver, the clock
// injected: a number typed straight on into the expiry and the security code, at any pace, stops
// at its brand's maximum and the next digits go to the next fields; and the test-card form offers
// the chosen category's brands only, so every card it offers fills a number the form takes.

#include <string>
#include <vector>

#include "platform/foundation/Calendar.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/ErrorTextField.h"
#include "sdk/Engine/TestCardForm/TestCardFormViewController.h"
#include "sdk/Util/AccessibilityIdentifiersConstant.h"
#include "tests/flow/FlowFixture.h"
#include "tests/support/PaymentPlayer.h"
#include "tests/support/TestCardFormTestAccess.h"

namespace vemo::test {
namespace {

using plat::ui::ErrorTextField;
using plat::ui::TextField;

// five-cards.json in test mode without saved cards: the selector offers "creditCards" (VISA,
// MASTERCARD, AMEX), "debitCards" (CB, VISA, MAESTRO) and one with all five; the MASTERCARD card
// definition takes 16 digits, AMEX 15, the any-brand card 19.
class CategoryCardFormTest : public FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        Vemo::initialize(kFlowPublicKey);
    }
    // The category's card form, shown (the payment started when the selector is not up yet).
    bool openCategory(const std::string& category) {
        if (!player.selector())
            process(answerFor(testing::editedDna("five-cards.json", [](plat::Dict& dna) {
                dna.erase("tokens");
                dna["mode"] = plat::Any(std::string("TEST"));
            })));
        if (!player.chooseCategory(category)) return false;
        drain();
        cardNumber = driver.findAs<ErrorTextField>(AccessibilityIdentifiersConstant::cardNumberField);
        return player.form() != nullptr && cardNumber != nullptr;
    }
    // `keys` typed one at a time into whichever field edits, `gap` seconds apart, with `pause`
    // seconds more after the first `pauseAfter` keys.
    void typeThrough(const std::string& keys, double gap, size_t pauseAfter = 0, double pause = 0) {
        for (size_t i = 0; i < keys.size(); ++i) {
            TextField* editing = driver.firstResponder();
            ASSERT_NE(editing, nullptr) << "no field edits at key " << i + 1;
            driver.type(*editing, keys.substr(i, 1));
            advance(gap + (i + 1 == pauseAfter ? pause : 0));
        }
    }
    // The last two digits of a year the expiry keyboard offers: four years from now.
    static std::string yearDigits() {
        return std::to_string(plat::Calendar::gregorian().year(plat::now()) + 4).substr(2);
    }
    std::string shown(const std::string& id) {
        auto* field = driver.findAs<TextField>(id);
        return field ? field->textOrEmpty() : "(no field)";
    }

    PaymentPlayer player{driver};
    ErrorTextField* cardNumber = nullptr;
};

// The number typed on into the expiry and the code at a fast and a slow pace, and with pauses
// after its last digit all shorter than the field's idle delay: the number ends at its brand's
// maximum and is accepted, the expiry and the code get the rest.
TEST_F(CategoryCardFormTest, ANumberTypedStraightOnStopsAtItsBrandsMaximum) {
    struct Case {
        const char* number;
        const char* grouped;
        const char* brand;
        const char* code;
        double gap;
        double pauseAfterNumber;
    };
    const Case cases[] = {
        {"5200120000000011", "5200 1200 0000 0011", "MASTERCARD", "123", 0.02, 0},
        {"5200120000000011", "5200 1200 0000 0011", "MASTERCARD", "123", 0.18, 0},
        {"5200120000000011", "5200 1200 0000 0011", "MASTERCARD", "123", 0.02, 0.6},
        {"370012000000015", "3700 120000 00015", "AMEX", "1234", 0.02, 0.15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.brand) + " at " + std::to_string(c.gap) + " s a key");
        ASSERT_TRUE(openCategory("creditCards"));
        ASSERT_TRUE(driver.tapTextField(*cardNumber));
        const std::string number = c.number;
        typeThrough(number + "12" + yearDigits() + c.code, c.gap, number.size(), c.pauseAfterNumber);
        EXPECT_EQ(cardNumber->textOrEmpty(), c.grouped);
        EXPECT_FALSE(cardNumber->isErrorRevealed()) << cardNumber->errorText().value_or("");
        EXPECT_EQ(player.detectedBrand(), c.brand);
        EXPECT_EQ(shown("expiryDate"), "12/20" + yearDigits());
        EXPECT_EQ(shown(AccessibilityIdentifiersConstant::cvvField), c.code);

        // Back in the complete number, one more digit is refused.
        ASSERT_TRUE(driver.tapTextField(*cardNumber));
        driver.type(*cardNumber, "1");
        EXPECT_EQ(cardNumber->textOrEmpty(), c.grouped) << "a digit past the brand's maximum";
        ASSERT_TRUE(player.quit());
        drain();
    }
}

// A number of a brand that takes more digits than the any-brand card still takes them.
TEST_F(CategoryCardFormTest, ALongerBrandKeepsItsLongerNumbers) {
    ASSERT_TRUE(openCategory("debitCards"));
    ASSERT_TRUE(driver.tapTextField(*cardNumber));
    typeThrough("6759120000000000018", 0.02);
    EXPECT_EQ(cardNumber->textOrEmpty(), "6759 1200 0000 0000018");
}

// The test-card form offers the brands of the category chosen, and a card it offers is taken.
TEST_F(CategoryCardFormTest, TheTestCardsOfferedAreTheCategorysBrands) {
    struct Case {
        const char* category;
        std::vector<std::string> brands;  // in the test-card file's order
    };
    const Case cases[] = {
        {"creditCards", {"VISA", "MASTERCARD", "AMEX"}},
        {"debitCards", {"VISA", "CB", "MAESTRO"}},
        {"debitCreditCards", {"VISA", "MASTERCARD", "AMEX", "CB", "MAESTRO"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        ASSERT_TRUE(openCategory(c.category));
        ASSERT_TRUE(player.openTestCards());
        std::vector<std::string> offered;
        for (const auto& brand : parts(*player.testCardForm()).testBrandList())
            offered.push_back(brand->brand.brandName);
        EXPECT_EQ(offered, c.brands);
        // The last brand offered, its accepted card: the number is accepted with its fields.
        ASSERT_TRUE(player.chooseTestCard(c.brands.back(), 0));
        drain();
        EXPECT_EQ(player.detectedBrand(), c.brands.back());
        EXPECT_FALSE(cardNumber->isErrorRevealed()) << cardNumber->errorText().value_or("");
        EXPECT_GT(player.fieldNames().size(), 1u) << "no field beside the number";
        ASSERT_TRUE(player.quit());
        drain();
    }
}

}  // namespace
}  // namespace vemo::test
