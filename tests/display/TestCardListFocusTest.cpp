// The test-card list of test mode opened and closed unused by a person, by real X input (XTest) in
// a GTK host's loop: the field that edited before it edits again, and the keys typed next reach it.

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Button.h"
#include "sdk/Engine/TestCardForm/TestCardFormViewController.h"
#include "sdk/View/ExpiryDateKeyboard.h"
#include "tests/display/CardFormFixture.h"
#include "tests/support/TestCardFormTestAccess.h"

namespace vemo::test {
namespace {

using namespace cardform;

// The shop's test mode on the card form, with the holder's name.
using TestCardListFocusTest = TestModeCardFormTest;

// A filled form with the holder's name editing; the test-card icon clicked, the list closed with
// its ✕: the holder's name edits again and takes "Jo" typed next.
TEST_F(TestCardListFocusTest, TheFieldEditingBeforeTheListEditsAgainWhenItClosesUnused) {
    HostLoop host;
    ASSERT_TRUE(clickShown(*input, *cardNumber, *window));
    ASSERT_TRUE(waitForDisplay([&] { return Responder::current() == cardNumber; }, 10)) << "the number does not edit";
    input->type("4970100000000014");
    ASSERT_TRUE(waitForDisplay([&] { return cardNumber->textOrEmpty() == "4970 1000 0000 0014"; }, 10))
        << "the number shows \"" << cardNumber->textOrEmpty() << "\"";
    if (Responder::current() == cardNumber) input->keys("Return");
    TextField* expiry = nullptr;
    ASSERT_TRUE(waitForDisplay(
        [&] {
            expiry = driver.findAs<TextField>("expiryDate");
            return expiry && Responder::current() == expiry;
        },
        10))
        << "the expiry does not edit; the focus is in " << nameOf(keyboardFocus());
    auto* keyboard = dynamic_cast<ExpiryDateKeyboard*>(expiry->inputView().get());
    auto* holder = driver.findAs<TextField>("cardHolderName");
    ASSERT_TRUE(keyboard && holder);
    input->type("12" + keyboard->yearsList().at(3).substr(2) + "123Ann");
    ASSERT_TRUE(waitForDisplay([&] { return holder->textOrEmpty() == "Ann" && Responder::current() == holder; }, 10))
        << "the holder's name holds \"" << holder->textOrEmpty() << "\"; the focus is in " << nameOf(keyboardFocus());

    auto* open = driver.findAs<Button>(AccessibilityIdentifiersConstant::testCardsBtn);
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(clickShown(*input, *open, *window)) << "the test-card icon is not shown";
    Button* close = nullptr;
    ASSERT_TRUE(waitForDisplay(
        [&] {
            auto* list = player.testCardForm();
            close = list ? parts(*list).btnClose().get() : nullptr;
            return close != nullptr;
        },
        10))
        << "the test-card list does not open";
    ASSERT_TRUE(clickShown(*input, *close, *window)) << "the list's close button is not shown";
    ASSERT_TRUE(waitForDisplay([&] { return player.testCardForm() == nullptr; }, 10)) << "the list does not close";

    input->type("Jo");
    EXPECT_TRUE(waitForDisplay([&] { return holder->textOrEmpty() == "AnnJo"; }, 10))
        << "the holder's name holds \"" << holder->textOrEmpty() << "\"; the focus is in " << nameOf(keyboardFocus());
    EXPECT_EQ(Responder::current(), holder) << "editing: " << nameOf(Responder::current());
}

}  // namespace
}  // namespace vemo::test
