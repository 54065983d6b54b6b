// Test mode through Vemo::process: the test-card form fills the card form, and each outcome the
// test-card file promises is reached against the simulator playing the server's test mode.

#include <fstream>
#include <sstream>
#include <string>

#include "sdk/Engine/TestCardForm/TestCardFormViewController.h"
#include "tests/flow/PaymentFixture.h"

namespace vemo::test {
namespace {

std::string testCardsFile() {
    std::ifstream in(std::string(VEMO_BUNDLE_SOURCE_DIR) + "/TestCardsFile.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class TestModeFlowTest : public PaymentFixture {
protected:
    void SetUp() override {
        PaymentFixture::SetUp();
        sim_->answerTestCards(testCardsFile());
    }
    // Opens the test cards on the card form and picks the brand's `row`-th card.
    void chooseTestCard(const std::string& brand, size_t row) {
        ASSERT_TRUE(player.openTestCards());
        ASSERT_TRUE(player.chooseTestCard(brand, row));
        ASSERT_TRUE(waitFor([&] { return player.testCardForm() == nullptr; }));
    }
};

TEST_F(TestModeFlowTest, TheTestCardFormFillsTheCardForm) {
    startOnCardForm(readDnaFixture("cobadged.json"));  // the brands offered are the merchant's
    EXPECT_EQ(player.detectedBrand(), "DEFAULT");
    chooseTestCard("CB", 0);
    EXPECT_EQ(player.detectedBrand(), "CB");
    EXPECT_EQ(player.fieldNames(), (std::vector<std::string>{"Card Number Field", "expiryDate", "CVV Field"}));
    ASSERT_TRUE(player.tapPay());  // every field filled and valid
    ASSERT_TRUE(waitForOutcome());
    expectPaidWithSignedAnswer();
    EXPECT_EQ(sentValue(0, "pan"), "4970120000000012");
    EXPECT_EQ(sentValue(0, "brand"), "CB");
    EXPECT_FALSE(sentValue(0, "expiryDate").empty());
    EXPECT_FALSE(sentValue(0, "securityCode").empty());
}

TEST_F(TestModeFlowTest, EachOutcomeOfTheTestCardFileIsReached) {
    struct Case {
        size_t row;  // of the VISA cards, in the file's order
        const char* status;
        bool challenge;
        bool paid;
    } cases[] = {
        {0, "accepted", false, true},
        {1, "refused", false, false},
        {2, "acceptedWithStrongAuthentication", true, true},
        {3, "refusedWithStrongAuthentication", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        callbacks.successes.clear();
        callbacks.successOnMain.clear();
        callbacks.errors.clear();
        sim_->clearRequests();
        startOnCardForm(readDnaFixture("minimal.json"));
        chooseTestCard("VISA", c.row);
        ASSERT_TRUE(player.tapPay());
        if (c.challenge) {
            ASSERT_TRUE(waitFor([&] { return player.authenticationShown(); }));
            ASSERT_TRUE(player.passAuthentication(plat::Any(sim_->accessControlServer().completeChallenge())));
        }
        if (c.paid) {
            ASSERT_TRUE(waitForOutcome());
            expectPaidWithSignedAnswer();
            ASSERT_TRUE(waitFor([&] { return presented() == nullptr; }));
        } else {
            ASSERT_TRUE(waitFor([&] { return player.message().has_value(); }));
            EXPECT_NE(player.message()->find("(ACQ_001)"), std::string::npos) << *player.message();
            EXPECT_EQ(callbacks.total(), 0u);
            ASSERT_TRUE(player.quit());
            ASSERT_TRUE(waitForOutcome());
            EXPECT_EQ(callbacks.errors.back().error.errorCode(), "MOB_009");
            ASSERT_TRUE(waitFor([&] { return presented() == nullptr; }));
        }
        EXPECT_EQ(sim_->processPaymentRequests().size(), c.challenge ? 2u : 1u);
    }
}

}  // namespace
}  // namespace vemo::test
