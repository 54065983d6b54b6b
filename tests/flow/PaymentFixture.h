#pragma once
// Whole payments against the payment-server simulator over real HTTPS on loopback: the simulator
// answers for the platform "01" host (the library's own traffic to any other host fails at once),
// networking on real threads, the key initialised, the user played by `player`. Helpers start a
// payment from a DNA, fill the card form, wait for the real network and read what was sent.

#include <functional>
#include <memory>
#include <string>

#include "platform/dispatch/ThreadQueueFactory.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/JsonMembers.h"
#include "sdk/Engine/PaymentForm/PaymentFormViewController.h"
#include "tests/flow/FlowFixture.h"
#include "tests/support/AllowListTransport.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/PaymentPlayer.h"
#include "tools/sim/AccessControlServer.h"
#include "tools/sim/PaymentServerSimulator.h"

namespace vemo::test {

class PaymentFixture : public FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        sim_ = std::make_unique<sim::PaymentServerSimulator>(sim::PaymentServerSimulator::bundlePlatformServer());
        env->env().http = simulatorOnlyTransport(*sim_);
        if (!manualQueues()) env->env().queues = std::make_shared<plat::ThreadQueueFactory>();
        beforeInitialize();
        Vemo::initialize(kFlowPublicKey);
    }
    // Whether the library's queues stay the fake environment's manual ones (the networking
    // callbacks then run when the test settles them) instead of real threads.
    virtual bool manualQueues() const { return false; }
    // Runs in SetUp once the environment is in place, before the key is initialised.
    virtual void beforeInitialize() {}
    void TearDown() override {
        sim_->stop();
        FlowFixture::TearDown();
        sim_.reset();
    }

    // Runs the main queue until `done` holds (answers come on the networking threads).
    bool waitFor(const std::function<bool()>& done) { return drainUntil(done); }
    bool waitForOutcome() {
        return waitFor([&] { return callbacks.total() > 0; });
    }

    // Creates a payment for `dnaJson` on the simulator and hands its answer to Vemo::process;
    // returns the formToken.
    std::string start(const std::string& dnaJson) {
        const std::string answer = sim_->createPayment(dnaJson);
        process(answer);
        return *plat::parseJson(answer)->find("answer")->find("formToken")->asString();
    }
    // Starts a payment and waits for the card form.
    std::string startOnCardForm(const std::string& dnaJson) {
        const std::string formToken = start(dnaJson);
        EXPECT_TRUE(waitFor([&] { return player.form() != nullptr || callbacks.total() > 0; }));
        EXPECT_NE(player.form(), nullptr)
            << (callbacks.errors.empty()
                    ? ""
                    : callbacks.errors[0].error.errorCode() + " " + callbacks.errors[0].error.detailErrorMessage());
        return formToken;
    }
    // The card form filled as a user does.
    void fill(const std::string& cardNumber, const std::string& securityCode = "123") {
        EXPECT_TRUE(player.typeCardNumber(cardNumber));
        EXPECT_TRUE(player.chooseExpiry(12, 2031));
        EXPECT_TRUE(player.typeSecurityCode(securityCode));
    }

    // The body of the `index`-th process-payment request the simulator received.
    plat::Any sent(size_t index) const {
        auto requests = sim_->processPaymentRequests();
        if (index >= requests.size()) return {};
        return plat::parseJson(requests[index].body).value_or(plat::Any());
    }
    std::string sentValue(size_t index, const std::string& name) const {
        const plat::Any body = sent(index);
        const plat::Dict* form = plat::objectMember(body, "paymentForm");
        return form ? plat::stringMember(*form, name).value_or("") : "";
    }

    // The one success the app received is the simulator's signed answer.
    void expectPaidWithSignedAnswer() {
        ASSERT_EQ(callbacks.successes.size(), 1u);
        EXPECT_FALSE(callbacks.successOnMain[0]);  // on the networking queue that got the answer
        EXPECT_TRUE(callbacks.errors.empty());
        expectSignedAnswer(callbacks.successes[0], "PAID");
        EXPECT_EQ(
            plat::stringMember(plat::parseJson(callbacks.successes[0]).value_or(plat::Any()), "qx-hash-algorithm"),
            "sha256_hmac");
    }

    // The response the app got is an answer of the simulator's, signed with its key, with that order
    // status.
    void expectSignedAnswer(const std::string& responseText, const std::string& orderStatus) {
        const plat::Any response = plat::parseJson(responseText).value_or(plat::Any());
        const auto answer = plat::stringMember(response, "qx-answer");
        ASSERT_TRUE(answer);
        EXPECT_EQ(plat::stringMember(response, "qx-hash"), sim_->sign(*answer));
        EXPECT_EQ(plat::stringMember(plat::parseJson(*answer).value_or(plat::Any()), "orderStatus"), orderStatus);
    }

    std::unique_ptr<sim::PaymentServerSimulator> sim_;
    PaymentPlayer player{driver};
};

}  // namespace vemo::test
