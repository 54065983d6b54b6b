// A whole payment through Vemo::process with the real WebKitGTK engine: the card form typed by the
// user, the simulator's 3-D Secure challenge run in the engine (the access control server's page
// answers by itself with the expected code), the page's result posted back to the library and the
// payment paid with it. Run under a display server (ctest wraps this program in xvfb-run).

#include <memory>
#include <string>

#include "platform/foundation/Clock.h"
#include "tests/flow/PaymentFixture.h"
#include "tests/webengine/SharedEngine.h"

namespace vemo::test {
namespace {

using sim::AccessControlServer;
using sim::SimOutcome;

class WholePaymentTest : public PaymentFixture {
protected:
    void SetUp() override {
        PaymentFixture::SetUp();
        std::string failure;
        auto shared = sharedWebEngine(failure);
        ASSERT_TRUE(shared) << failure;
        shared->allowCertificateForHost(sim_->serverCertificatePem(), "127.0.0.1");
        env->env().webEngine = shared;
        env->env().clock = std::make_shared<plat::SystemClock>();  // the page's timers are real
    }
};

TEST_F(WholePaymentTest, AChallengePassedInTheRealEngineIsPaid) {
    sim_->accessControlServer().setAutoAction(AccessControlServer::AutoAction::Submit,
                                              sim_->accessControlServer().expectedCode());
    const auto formToken = startOnCardForm(readDnaFixture("minimal.json"));
    fill("4970100000000014");
    sim_->script(formToken, {SimOutcome::authentication("ecsPaymentId", "sim-payment-77"), SimOutcome::paid()});
    ASSERT_TRUE(player.tapPay());
    ASSERT_TRUE(waitForOutcome());
    ASSERT_TRUE(callbacks.errors.empty())
        << callbacks.errors[0].error.errorCode() << " " << callbacks.errors[0].error.detailErrorMessage();
    expectPaidWithSignedAnswer();

    auto requests = sim_->processPaymentRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].header("ecsPaymentId"), std::optional<std::string>("sim-payment-77"));
    const plat::Any body = sent(1);
    const plat::Any* result = body.find("instructionResult");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->find("name")->asString(), "CHALLENGE");
    EXPECT_TRUE(waitFor([&] { return presented() == nullptr; }));
}

}  // namespace
}  // namespace vemo::test
