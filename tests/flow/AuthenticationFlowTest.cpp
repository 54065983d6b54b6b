// 3-D Secure through Vemo::process with the form's web view stand-in: the simulator asks for a
// challenge, the page's result (issued by the simulator's access control server) comes back as the
// page's script message, and the payment is repeated with it; a result used twice is refused by
// the server and ends the payment.

#include <string>

#include "tests/flow/PaymentFixture.h"

namespace vemo::test {
namespace {

using sim::SimOutcome;

class AuthenticationFlowTest : public PaymentFixture {
protected:
    // A payment on the card form that the server answers with a challenge.
    void payIntoChallenge(const std::vector<SimOutcome>& script) {
        const auto formToken = startOnCardForm(readDnaFixture("minimal.json"));
        fill("4970100000000014");
        sim_->script(formToken, script);
        ASSERT_TRUE(player.tapPay());
        ASSERT_TRUE(waitFor([&] { return player.authenticationShown(); }));
        EXPECT_EQ(callbacks.total(), 0u);
    }
};

TEST_F(AuthenticationFlowTest, AChallengePassedOnThePageIsPaid) {
    payIntoChallenge({SimOutcome::authentication("ecsPaymentId", "sim-payment-42"), SimOutcome::paid()});
    const plat::Dict result = sim_->accessControlServer().completeChallenge();
    ASSERT_TRUE(player.passAuthentication(plat::Any(result)));
    ASSERT_TRUE(waitForOutcome());
    expectPaidWithSignedAnswer();

    auto requests = sim_->processPaymentRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].header("ecsPaymentId"), std::optional<std::string>("sim-payment-42"));
    const plat::Any body = sent(1);
    ASSERT_TRUE(body.find("instructionResult"));
    EXPECT_EQ(*body.find("instructionResult"), plat::Any(result));
    EXPECT_EQ(sentValue(1, "pan"), "4970100000000014");
    EXPECT_TRUE(waitFor([&] { return presented() == nullptr; }));
}

TEST_F(AuthenticationFlowTest, AResultUsedTwiceIsRefusedByTheServerAndEndsThePayment) {
    payIntoChallenge({SimOutcome::authentication(), SimOutcome::authentication()});
    const plat::Dict result = sim_->accessControlServer().completeChallenge();
    ASSERT_TRUE(player.passAuthentication(plat::Any(result)));
    // The server asks again; the same result is sent back a second time.
    ASSERT_TRUE(waitFor([&] { return sim_->processPaymentRequests().size() == 2 && player.authenticationShown(); }));
    ASSERT_TRUE(player.passAuthentication(plat::Any(result)));
    ASSERT_TRUE(waitForOutcome());
    ASSERT_EQ(callbacks.errors.size(), 1u);
    EXPECT_EQ(callbacks.errors[0].error.errorCode(), "INT_905");
    EXPECT_TRUE(callbacks.errors[0].onMain);
    EXPECT_TRUE(callbacks.errors[0].response);  // the server's answer goes with it
    EXPECT_TRUE(waitFor([&] { return presented() == nullptr; }));
}

}  // namespace
}  // namespace vemo::test
