// The card form's header and what it says, in a real window played by real X input (XTest): the
// close button at the header's trailing edge at any window width, the busy text of a payment whose
// description has no order, and the card number left alone by the test-card list closed unused.

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Button.h"
#include "sdk/Engine/PaymentForm/PaymentFormViewController.h"
#include "sdk/Engine/TestCardForm/TestCardFormViewController.h"
#include "sdk/View/ExpiryDateKeyboard.h"
#include "sdk/View/LoadingView.h"
#include "tests/description/DnaFixtures.h"
#include "tests/display/CardFormFixture.h"
#include "tests/support/TestCardFormTestAccess.h"

namespace vemo::test {
namespace {

using namespace cardform;

// The window resized narrower and wider than it opened: the close button keeps to the header's
// trailing edge (the window's right) and still ends the payment.
TEST_F(CardFormTest, TheCloseButtonFollowsTheHeadersTrailingEdge) {
    View* quit = driver.find(AccessibilityIdentifiersConstant::btnQuitPaymentId);
    ASSERT_NE(quit, nullptr);
    for (const Size size : {Size{320, 667}, Size{414, 736}, Size{600, 800}}) {
        SCOPED_TRACE(std::to_string(int(size.width)) + " wide");
        ASSERT_TRUE(resizeWindow(size));
        EXPECT_TRUE(waitForDisplay([&] {
            const Rect drawn = Display::drawnRect(*quit).value_or(Rect{});
            return drawn.maxX() == size.width && drawn.width() == 44 && drawn.minY() == 20;
        })) << "drawn at "
            << show(Display::drawnRect(*quit).value_or(Rect{}));
    }
    nextFrame(*window);
    if (Responder::current()) Responder::current()->resignFirstResponder(true);
    ASSERT_TRUE(clickShown(*input, *quit, *window));
    ASSERT_TRUE(settle([&] { return callbacks.total() > 0; }));
    ASSERT_EQ(callbacks.errors.size(), 1u);
    EXPECT_EQ(callbacks.errors[0].error.errorCode(), "MOB_009");
}

// minimal.json has no order reference: Pay shows the busy text without an order.
TEST_F(CardFormTest, PayingWithoutAnOrderSaysNoOrder) {
    ASSERT_TRUE(player.typeCardNumber("4970100000000014"));
    auto* expiry = driver.findAs<TextField>("expiryDate");
    ASSERT_NE(expiry, nullptr);
    const std::string year = dynamic_cast<ExpiryDateKeyboard&>(*expiry->inputView()).yearsList().at(2);
    ASSERT_TRUE(player.chooseExpiry(12, std::stoi(year)));
    ASSERT_TRUE(player.typeSecurityCode("123"));
    if (Responder::current()) Responder::current()->resignFirstResponder(true);
    auto* pay = driver.findAs<Button>(AccessibilityIdentifiersConstant::payBtn);
    ASSERT_TRUE(waitForDisplay([&] { return pay->isEnabled() && Display::drawnRect(*pay).has_value(); }));
    ASSERT_TRUE(clickShown(*input, *pay, *window));
    ASSERT_TRUE(settle([&] { return player.form()->loadingView() != nullptr; })) << "Pay was not taken";
    EXPECT_EQ(player.form()->loadingView()->message(), "Payment of 10.00 EUR in progress…");
}

// The test-card list opened and closed with its ✕ before anything was typed: the card number is
// still empty and not in error, and it edits again.
TEST_F(CardFormTest, TheTestCardListClosedUnusedLeavesTheCardNumberWithoutError) {
    auto* open = driver.findAs<Button>(AccessibilityIdentifiersConstant::testCardsBtn);
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(waitForDisplay([&] { return open->isEnabled() && Display::drawnRect(*open).has_value(); }));
    ASSERT_TRUE(clickShown(*input, *open, *window));
    Button* close = nullptr;
    ASSERT_TRUE(waitForDisplay([&] {
        auto* list = player.testCardForm();
        close = list ? parts(*list).btnClose().get() : nullptr;
        return close && Display::drawnRect(*close).has_value();
    })) << "the test-card list opens";
    ASSERT_TRUE(clickShown(*input, *close, *window));
    ASSERT_TRUE(waitForDisplay([&] {
        return player.testCardForm() == nullptr && Display::drawnRect(*cardNumber).has_value();
    })) << "the test-card list closes";
    // Past the field's idle validation.
    advance(2);
    EXPECT_EQ(cardNumber->textOrEmpty(), "");
    EXPECT_FALSE(player.fieldInError(AccessibilityIdentifiersConstant::cardNumberField))
        << "the empty card number is flagged";
    EXPECT_EQ(callbacks.total(), 0u);
}

// A shop name and an order reference that fit a wide window's header but not a phone's.
class LongHeaderTest : public CardFormTest {
protected:
    static constexpr const char* kShopName = "Maison Exemple - Boutique en ligne de la rue des Lilas";
    static constexpr const char* kOrderReference = "ORDER-2026-12-14-0000451-PARIS-LILAS";
    std::string dnaJson() const override {
        return testing::editedDna("minimal.json", [](plat::Dict& dna) {
            dna["shopName"] = plat::Any(std::string(kShopName));
            dna["orderId"] = plat::Any(std::string(kOrderReference));
        });
    }
};

// The window resized by the person: the shop name and the order line follow its width, never under
// the close button, and whole where the line has room for them.
TEST_F(LongHeaderTest, TheHeadersTextsFollowTheWindowsWidth) {
    View* quit = driver.find(AccessibilityIdentifiersConstant::btnQuitPaymentId);
    auto* shop = driver.findAs<Label>(AccessibilityIdentifiersConstant::shopNameField);
    auto* order = driver.findAs<Label>(AccessibilityIdentifiersConstant::orderIdField);
    ASSERT_TRUE(quit && shop && order);
    struct Case {
        double width;
        bool fits;  // both texts have room on their line
    };
    for (const Case& c : {Case{320, false}, Case{375, false}, Case{1200, true}, Case{375, false}}) {
        SCOPED_TRACE(std::to_string(int(c.width)) + " wide");
        ASSERT_TRUE(resizeWindow({c.width, 700}));
        nextFrame(*window);
        const auto close = Display::drawnRect(*quit);
        ASSERT_TRUE(close);
        EXPECT_EQ(close->maxX(), c.width);
        for (Label* label : {shop, order}) {
            SCOPED_TRACE(label->accessibilityIdentifier());
            const auto drawn = Display::drawnRect(*label);
            const auto text = Display::drawnText(*label);
            ASSERT_TRUE(drawn && text);
            EXPECT_LE(drawn->maxX(), close->minX())
                << "drawn at " << show(*drawn) << " under the close button at " << show(*close);
            EXPECT_GE(drawn->maxX(), close->minX() - 40) << "drawn at " << show(*drawn) << " leaves the line unused";
            EXPECT_EQ(text->whole, c.fits) << "shows \"" << text->shown << "\"";
        }
    }
}

}  // namespace
}  // namespace vemo::test
