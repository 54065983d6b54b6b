// 3-D Secure through Vemo::process with the form's web view stand-in: the simulator asks for a
// challenge, the page's result (issued by the simulator's access control server) comes back as the
// page's script message, and the payment is repeated with it; a result used twice is refused by
// the server and ends the payment; a web engine that cannot show the page ends it at once.

#include <memory>
#include <string>

#include "tests/flow/PaymentFixture.h"
#include "tests/support/EngineThatCannotStart.h"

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

// The server asks for 3-D Secure while the web engine cannot make the page (it throws its reason,
// or makes nothing): the payment ends at once with the 3-D Secure failure and the reason, through
// one callback, the form closed, and nothing more is sent; the next payment opens.
TEST_F(AuthenticationFlowTest, APageTheWebEngineCannotShowEndsThePaymentAtOnce) {
    struct Case {
        const char* reason;  // what the engine throws; empty: it makes no engine
        const char* expected;  // the error's detail message
    } cases[] = {
        {"the WebKitGTK web engine cannot start: no display", "the WebKitGTK web engine cannot start: no display"},
        {"", "the web engine cannot start"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        auto engine = std::make_shared<EngineThatCannotStart>(c.reason);
        env->env().webEngine = engine;
        const size_t before = callbacks.errors.size();
        sim_->clearRequests();
        const auto formToken = start(readDnaFixture("minimal.json"));
        ASSERT_TRUE(waitFor([&] { return player.form() != nullptr; }));
        EXPECT_EQ(engine->made, 1);
        fill("4970100000000014");
        sim_->script(formToken, {SimOutcome::authentication(), SimOutcome::paid()});
        ASSERT_TRUE(player.tapPay());
        ASSERT_TRUE(waitFor([&] { return callbacks.total() > before; }));
        drain();
        ASSERT_EQ(callbacks.errors.size(), before + 1);
        EXPECT_TRUE(callbacks.successes.empty());
        const VemoError& error = callbacks.errors.back().error;
        EXPECT_EQ(error.errorCode(), "MOB_999");
        EXPECT_EQ(error.detailErrorCode(), "Unexpected error in 3DS auth");
        EXPECT_EQ(error.detailErrorMessage(), c.expected);
        EXPECT_TRUE(callbacks.errors.back().onMain);
        EXPECT_TRUE(waitFor([&] { return presented() == nullptr; }));
        EXPECT_EQ(sim_->processPaymentRequests().size(), 1u);
    }
}

}  // namespace
}  // namespace vemo::test
