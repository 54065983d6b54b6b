// The payment-method selector's roads through Vemo::process, against the simulator: a category
// chosen, its form quit back to the selector, the selector quit (and the next payment started from
// that cancellation); a saved card chosen and paid; a forced saved card paid without the selector
// (and counted as a payment in process).

#include <string>

#include "sdk/Engine/PaymentSelector/PaymentSelectorViewController.h"
#include "tests/flow/PaymentFixture.h"

namespace vemo::test {
namespace {

// full.json (two categories, two saved cards) with its "tokens" section changed by `edit`.
std::string fullDna(const std::function<void(plat::Dict& tokens)>& edit) {
    return testing::editedDna("full.json", [&](plat::Dict& root) {
        plat::Dict& tokens = testing::dictAt(root, "tokens");
        edit(tokens);
        if (tokens.empty()) root.erase("tokens");
    });
}

class SelectorFlowTest : public PaymentFixture {
protected:
    bool waitForSelector() {
        return waitFor([&] { return player.selector() != nullptr && player.form() == nullptr; });
    }
};

TEST_F(SelectorFlowTest, ACategoryFormQuitComesBackToTheSelectorAndQuittingItCancels) {
    start(fullDna([](plat::Dict& tokens) { tokens.clear(); }));
    ASSERT_TRUE(waitForSelector());
    EXPECT_EQ(presented(), player.selector());

    ASSERT_TRUE(player.chooseCategory("debitCards"));
    ASSERT_TRUE(waitFor([&] { return player.form() != nullptr; }));
    EXPECT_EQ(player.selector(), nullptr);
    ASSERT_TRUE(player.typeCardNumber("4970100000000014"));
    // The category's settings apply: no security code on a debit card.
    EXPECT_EQ(player.fieldNames(), (std::vector<std::string>{"Card Number Field", "expiryDate", "cardHolderName"}));

    ASSERT_TRUE(player.quit());
    ASSERT_TRUE(waitForSelector());
    EXPECT_EQ(callbacks.total(), 0u);

    ASSERT_TRUE(player.quitSelector());
    ASSERT_TRUE(waitFor([&] { return presented() == nullptr; }));
    ASSERT_EQ(callbacks.errors.size(), 1u);
    EXPECT_EQ(callbacks.errors[0].error.errorCode(), "MOB_009");
    EXPECT_TRUE(callbacks.errors[0].onMain);
    EXPECT_FALSE(callbacks.errors[0].response);
    EXPECT_TRUE(sim_->processPaymentRequests().empty());
}

TEST_F(SelectorFlowTest, TheAppMayStartItsNextPaymentFromTheCancellationCallback) {
    // The cancellation reaches the app on the main queue while the selector is closing: the
    // payment's state is already dropped, so the new payment is accepted and its form shows.
    const std::string next = sim_->createPayment(readDnaFixture("minimal.json"));
    int cancelled = 0;
    Vemo::process(presenting(app), sim_->createPayment(fullDna([](plat::Dict&) {})), callbacks.onSuccess(),
                  [&](const VemoError& error, const std::optional<VemoResponse>&) {
                      EXPECT_EQ(error.errorCode(), "MOB_009");
                      ++cancelled;
                      Vemo::process(presenting(app), next, callbacks.onSuccess(), callbacks.onError());
                  });
    ASSERT_TRUE(waitForSelector());
    ASSERT_TRUE(player.quitSelector());
    ASSERT_TRUE(waitFor([&] { return cancelled == 1 && player.form() != nullptr && player.selector() == nullptr; }));
    EXPECT_TRUE(driver.presentationWarnings().empty());
    fill("4970100000000014");
    ASSERT_TRUE(player.tapPay());
    ASSERT_TRUE(waitForOutcome());
    expectPaidWithSignedAnswer();
}

TEST_F(SelectorFlowTest, ASavedCardChosenOnTheSelectorIsPaidWithItsToken) {
    start(fullDna([](plat::Dict&) {}));
    ASSERT_TRUE(waitForSelector());
    ASSERT_TRUE(player.chooseSavedCard(0));
    ASSERT_TRUE(waitFor([&] { return player.form() != nullptr; }));
    EXPECT_EQ(player.selector(), nullptr);
    ASSERT_TRUE(player.tapPay());
    ASSERT_TRUE(waitForOutcome());
    expectPaidWithSignedAnswer();
    EXPECT_EQ(sentValue(0, "paymentMethodToken"), "tok-visa");
    EXPECT_EQ(sentValue(0, "brand"), "VISA");
    EXPECT_EQ(sentValue(0, "pan"), "");  // the saved card's masked number is never sent
}

TEST_F(SelectorFlowTest, AForcedSavedCardOpensItsFormCountsAsInProcessAndIsPaid) {
    start(fullDna([](plat::Dict& tokens) { tokens["forced"] = true; }));
    ASSERT_TRUE(waitFor([&] { return player.form() != nullptr; }));
    EXPECT_EQ(player.selector(), nullptr);
    EXPECT_EQ(presented(), player.form());

    // Open saved-card form: another payment is dropped, the window is covered when inactive.
    AppCallbacks other;
    Vemo::process(presenting(app), sim_->createPayment(readDnaFixture("minimal.json")), other.onSuccess(),
                  other.onError());
    drain();
    EXPECT_EQ(presented(), player.form());
    const size_t views = window->subviews().size();
    driver.resignActive();
    ASSERT_EQ(window->subviews().size(), views + 1);
    EXPECT_EQ(window->subviews().back()->tag(), 777);
    driver.becomeActive();
    EXPECT_EQ(window->subviews().size(), views);

    ASSERT_TRUE(player.tapPay());
    ASSERT_TRUE(waitForOutcome());
    expectPaidWithSignedAnswer();
    EXPECT_EQ(other.total(), 0u);
    EXPECT_EQ(sentValue(0, "paymentMethodToken"), "tok-visa");  // the first saved card
}

}  // namespace
}  // namespace vemo::test
