// The card form of a payment-method category played through the driver: the test-card form offers
// the chosen category's brands only, so every card it offers fills a number the form takes.

#include <string>
#include <vector>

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
    PaymentPlayer player{driver};
    ErrorTextField* cardNumber = nullptr;
};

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
