// Whole payments through Vemo::process only, the user played on the headless form, against the
// payment-server simulator over real HTTPS (loopback): paid with the signed answer, refused then
// paid, 3-D Secure, and no card number in any error event.

#include <chrono>
#include <regex>
#include <string>
#include <thread>

#include "platform/dispatch/MainLoop.h"
#include "platform/dispatch/ThreadQueueFactory.h"
#include "platform/foundation/Json.h"
#include "platform/net/CurlHttpTransport.h"
#include "platform/web/ScriptMessage.h"
#include "sdk/Engine/PaymentForm/PaymentFormViewController.h"
#include "tests/flow/FlowFixture.h"
#include "tests/support/AllowListTransport.h"
#include "tests/support/PaymentPlayer.h"
#include "tools/sim/AccessControlServer.h"
#include "tools/sim/PaymentServerSimulator.h"

namespace vemo::test {
namespace {

class PaymentTest : public FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        sim::PaymentServerSimulator::Options options;
        options.host = "api.vemo.example";
        options.platformId = "01";
        sim_ = std::make_unique<sim::PaymentServerSimulator>(options);
        auto curl = std::make_shared<plat::CurlHttpTransport>();
        sim_->trustIn(*curl);
        env->env().http = std::make_shared<AllowListTransport>(curl, std::set<std::string>{options.host});
        env->env().queues = std::make_shared<plat::ThreadQueueFactory>();
        Vemo::initialize(kFlowPublicKey);
    }
    void TearDown() override {
        sim_->stop();
        FlowFixture::TearDown();
        sim_.reset();
    }

    // Runs the main loop (and the virtual clock, for the fields' idle timers) until `done` holds.
    bool waitFor(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            if (drain() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (std::chrono::steady_clock::now() > deadline) return false;
        }
        drain();
        return true;
    }

    // Starts a payment for the demo description and fills the card form.
    std::string startAndFill(const std::string& card) {
        const std::string answer = sim_->createPayment(readDnaFixture("minimal.json"));
        process(answer);
        EXPECT_TRUE(waitFor([&] { return player.form() != nullptr; }));
        EXPECT_TRUE(player.typeCardNumber(card));
        EXPECT_TRUE(player.chooseExpiry(12, 2031));
        EXPECT_TRUE(player.typeSecurityCode("123"));
        return *plat::parseJson(answer)->asDict()->at("answer").asDict()->at("formToken").asString();
    }

    std::unique_ptr<sim::PaymentServerSimulator> sim_;
    PaymentPlayer player{driver};
};

TEST_F(PaymentTest, ACardTypedKeyByKeyIsPaidWithTheServersSignedAnswer) {
    startAndFill("4970100000000014");
    EXPECT_EQ(player.detectedBrand(), "VISA");
    ASSERT_TRUE(player.tapPay());
    ASSERT_TRUE(waitFor([&] { return callbacks.total() > 0; }));
    ASSERT_EQ(callbacks.successes.size(), 1u);
    auto response = plat::parseJson(callbacks.successes[0]);
    ASSERT_TRUE(response && response->asDict());
    const auto& signed_ = *response->asDict();
    EXPECT_EQ(signed_.at("qx-hash").asString(), sim_->sign(*signed_.at("qx-answer").asString()));
    auto sent = plat::parseJson(sim_->processPaymentRequests().at(0).body);
    EXPECT_EQ(sent->asDict()->at("paymentForm").asDict()->at("pan").asString(), "4970100000000014");
    EXPECT_TRUE(waitFor([&] { return presented() == nullptr; }));  // the form is gone
}

TEST_F(PaymentTest, ARefusalStaysOnTheFormAndASecondTryIsPaid) {
    const auto formToken = startAndFill("4970100000000014");
    sim_->script(formToken, {sim::SimOutcome::refused("PSP_610", "This card is not supported")});
    ASSERT_TRUE(player.tapPay());
    ASSERT_TRUE(waitFor([&] { return player.form() && player.form()->messageView != nullptr; }));
    EXPECT_EQ(callbacks.total(), 0u);
    ASSERT_TRUE(player.typeSecurityCode("123"));  // the security code is cleared after an error
    ASSERT_TRUE(player.tapPay());
    ASSERT_TRUE(waitFor([&] { return callbacks.total() > 0; }));
    EXPECT_EQ(callbacks.successes.size(), 1u);
    EXPECT_EQ(sim_->processPaymentRequests().size(), 2u);
}

TEST_F(PaymentTest, AChallengePassedOnTheServersPageIsPaidAndNoEventCarriesACardNumber) {
    const auto formToken = startAndFill("4970100000000014");
    sim_->script(formToken, {sim::SimOutcome::authentication()});
    ASSERT_TRUE(player.tapPay());
    ASSERT_TRUE(waitFor([&] {
        auto* form = player.form();
        return form && form->authWebView && !form->authWebView->isHidden();
    }));
    auto result = sim_->accessControlServer().completeChallenge();
    driver.deliverScriptMessage(*player.form()->authWebView, "authenticationSuccess", plat::Any(result),
                                plat::web::FrameInfo{true, "null", std::nullopt});
    ASSERT_TRUE(waitFor([&] { return callbacks.total() > 0; }));
    EXPECT_EQ(callbacks.successes.size(), 1u);

    const std::regex cardRun("[0-9]{12,19}");
    for (const auto& client : env->errorReporting().clients())
        for (const auto& [event, extras] : client->eventsWithExtras()) {
            EXPECT_FALSE(std::regex_search(event.message, cardRun)) << event.message;
            for (const auto& [key, value] : extras) EXPECT_FALSE(std::regex_search(value, cardRun)) << key;
        }
}

}  // namespace
}  // namespace vemo::test
