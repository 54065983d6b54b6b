// A payment-method category takes only the brands it lists, played by a person in a real window
// (XTest): the category chosen on the selector, a card number typed by keys and accepted with
// Enter. A number of a brand the category does not list shows the merchant's refusal under the
// number (drawn, with its ink) and builds no other field, so there is nothing to pay; the same
// number in a category that lists its brand opens the card's fields. A number typed straight on
// stops at its brand's maximum, the rest reaching the next fields; the test-card list offers the
// category's brands.

#include <gtest/gtest.h>

#include <string>

#include "platform/foundation/Calendar.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/ErrorTextField.h"
#include "sdk/Engine/PaymentForm/PaymentFormViewController.h"
#include "sdk/Engine/PaymentSelector/PaymentSelectorViewController.h"
#include "sdk/Resources/Internationalization/Localizable.h"
#include "tests/display/CardFormFixture.h"
#include "tests/display/PresentationSupport.h"

namespace vemo::test {
namespace {

using namespace cardform;

// five-cards.json: "creditCards" lists VISA, MASTERCARD and AMEX, "debitCards" CB, VISA and
// MAESTRO; the description has a card definition for each brand and the any-brand card.
class CategoryBrandTest : public CardFormTest {
protected:
    bool startsOnTheSelector() const override { return true; }
    std::string dnaJson() const override {
        return testing::editedDna("five-cards.json", [](plat::Dict& dna) { dna.erase("tokens"); });
    }
    // The tile of the category named `name` on the selector, drawn, or null.
    Button* drawnTile(const std::string& name) {
        Button* found = nullptr;
        waitForDisplay([&] {
            if (player.form()) return false;
            found = categoryTile(name);
            return found && Display::drawnRect(*found);
        });
        return found;
    }
    // The shown form's field identified by `id`, drawn, or null.
    View* drawnField(const std::string& id) {
        View* field = player.form() ? driver.find(id) : nullptr;
        return field && Display::drawnRect(*field) ? field : nullptr;
    }
};

TEST_F(CategoryBrandTest, ANumberOfABrandTheCategoryDoesNotListIsRefused) {
    struct Case {
        const char* category;
        const char* number;
        const char* shown;  // as the field groups it
        bool refused;
    };
    const Case cases[] = {
        {"creditCards", "6759120000000000018", "6759 1200 0000 0000018", true},  // MAESTRO
        {"debitCards", "6759120000000000018", "6759 1200 0000 0000018", false},  // MAESTRO
        {"debitCards", "5555555555554444", "5555 5555 5555 4444", true},  // MASTERCARD
        {"creditCards", "5555555555554444", "5555 5555 5555 4444", false},  // MASTERCARD
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.category) + ", " + c.number);
        Button* tile = drawnTile(c.category);
        ASSERT_NE(tile, nullptr) << "the selector's tile is not drawn";
        ASSERT_TRUE(clickShown(*input, *tile, *window));
        ASSERT_TRUE(waitForDisplay([&] {
            return drawnField(AccessibilityIdentifiersConstant::cardNumberField) != nullptr;
        })) << "the category's form did not open";
        auto* number = driver.findAs<ErrorTextField>(AccessibilityIdentifiersConstant::cardNumberField);
        ASSERT_NE(number, nullptr);
        ASSERT_TRUE(clickShown(*input, *number, *window));
        ASSERT_TRUE(settle([&] { return Responder::current() == number; })) << "the number did not take the focus";
        input->type(c.number);
        ASSERT_TRUE(settle([&] { return number->textOrEmpty() == c.shown; }))
            << "the field shows \"" << number->textOrEmpty() << "\"";
        input->keys("Return");

        const auto refusalShown = [&] {
            return number->isErrorRevealed() &&
                   number->errorText().value_or("") == kLangCardNotSupportedByMerchantText() &&
                   Display::drawnRect(number->errorLabel()).has_value();
        };
        if (c.refused) {
            ASSERT_TRUE(waitForDisplay(refusalShown))
                << "no refusal under the number: " << number->errorText().value_or("(no error)");
            const Pixels shot = nextFrame(*window);
            EXPECT_GT(inkIn(shot, Display::drawnRect(number->errorLabel()).value_or(Rect{})), 30)
                << "the refusal's text is not drawn";
            EXPECT_EQ(drawnField("expiryDate"), nullptr) << "the card's fields were built for a refused brand";
            EXPECT_EQ(player.fieldNames().size(), 1u) << "fields beside the number";
            // A person presses Pay anyway: nothing is sent, the refusal stays.
            if (View* pay = drawnField(AccessibilityIdentifiersConstant::payBtn)) {
                const auto frames = Display::framesDrawn(*window);
                EXPECT_TRUE(clickShown(*input, *pay, *window));
                settle([&] { return Display::framesDrawn(*window) > frames + 1; });
            }
            EXPECT_TRUE(env->http().requests().empty()) << "the refused card was sent";
            EXPECT_TRUE(refusalShown());
        } else {
            EXPECT_TRUE(waitForDisplay([&] { return drawnField("expiryDate") != nullptr; }))
                << "the card's fields did not open";
            EXPECT_FALSE(refusalShown()) << "a listed brand was refused";
        }
        // Back to the selector.
        ASSERT_TRUE(clickShown(*input, *driver.find(AccessibilityIdentifiersConstant::btnQuitPaymentId), *window));
    }
    EXPECT_TRUE(env->http().requests().empty()) << "a payment was sent";
    EXPECT_EQ(callbacks.total(), 0u);
}

// The same description in test mode: the form's header offers the test cards.
class CategoryTestModeTest : public CategoryBrandTest {
protected:
    std::string dnaJson() const override {
        return testing::editedDna("five-cards.json", [](plat::Dict& dna) {
            dna.erase("tokens");
            dna["mode"] = plat::Any(std::string("TEST"));
        });
    }
    // The category's form opened from its tile, and its card number editing.
    bool openCategory(const std::string& name) {
        Button* tile = drawnTile(name);
        if (!tile) return false;
        if (!clickShown(*input, *tile, *window)) return false;
        if (!waitForDisplay([&] { return drawnField(AccessibilityIdentifiersConstant::cardNumberField) != nullptr; }))
            return false;
        number = driver.findAs<ErrorTextField>(AccessibilityIdentifiersConstant::cardNumberField);
        return number != nullptr;
    }
    ErrorTextField* number = nullptr;
};

// In a GTK host's loop, a MASTERCARD test card (16 digits at most in "creditCards"), the expiry and
// the security code typed in one go at full speed, every key queued before the first is handled:
// the number stops at 16 digits and is accepted, the rest goes to the expiry and the code.
TEST_F(CategoryTestModeTest, ANumberTypedStraightOnLeavesTheRestToTheExpiryAndTheCode) {
    ASSERT_TRUE(openCategory("creditCards")) << "the category's form did not open";
    ASSERT_TRUE(clickShown(*input, *number, *window));
    ASSERT_TRUE(settle([&] { return Responder::current() == number; })) << "the number did not take the focus";
    const std::string year = std::to_string(plat::Calendar::gregorian().year(plat::now()) + 4);
    HostLoop host;
    input->type(
        "5200120000000011"
        "12" +
        year.substr(2) + "123");
    TextField* code = nullptr;
    EXPECT_TRUE(runUntil(
        [&] {
            code = driver.findAs<TextField>(AccessibilityIdentifiersConstant::cvvField);
            return code && code->textOrEmpty() == "123";
        },
        10))
        << "the number shows \"" << number->textOrEmpty() << "\", the security code "
        << (code ? code->textOrEmpty().size() : 0) << " digits";
    EXPECT_EQ(number->textOrEmpty(), "5200 1200 0000 0011");
    EXPECT_FALSE(number->isErrorRevealed()) << number->errorText().value_or("");
    auto* expiry = driver.findAs<TextField>("expiryDate");
    ASSERT_NE(expiry, nullptr) << "the card's fields were not built";
    EXPECT_EQ(expiry->textOrEmpty(), "12/" + year);
}

// The header's test-card list in "creditCards" shows the category's brands' tiles only.
TEST_F(CategoryTestModeTest, TheTestCardListShowsTheCategorysBrands) {
    ASSERT_TRUE(openCategory("creditCards")) << "the category's form did not open";
    Button* open = nullptr;
    ASSERT_TRUE(waitForDisplay([&] {
        open = dynamic_cast<Button*>(drawnField(AccessibilityIdentifiersConstant::testCardsBtn));
        return open && open->isEnabled();
    }));
    ASSERT_TRUE(clickShown(*input, *open, *window));
    const auto tileDrawn = [&](const std::string& brand) {
        auto* tile =
            player.testCardForm() ? driver.find(AccessibilityIdentifiersConstant::brandButtonId(brand)) : nullptr;
        return tile && Display::drawnRect(*tile).has_value();
    };
    ASSERT_TRUE(waitForDisplay([&] { return tileDrawn("VISA") && tileDrawn("MASTERCARD") && tileDrawn("AMEX"); }))
        << "the category's brands are not all shown";
    EXPECT_FALSE(tileDrawn("CB"));
    EXPECT_FALSE(tileDrawn("MAESTRO"));
}

}  // namespace
}  // namespace vemo::test
