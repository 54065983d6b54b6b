// Whole payments over loopback HTTPS: the real client against the payment-server simulator, the
// generator driving a recording form screen.
#include "platform/dispatch/MainLoop.h"
#include "platform/dispatch/ThreadQueueFactory.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/net/CurlHttpTransport.h"
#include "platform/net/Reachability.h"
#include "platform/testing/FakeReachability.h"
#include "tests/generator/GeneratorFixture.h"
#include "tests/support/MainLoopWait.h"
#include "tools/sim/AccessControlServer.h"
#include "tools/sim/PaymentServerSimulator.h"

namespace vemo::gentest {
namespace {

using Values = std::map<std::string, std::string>;

// Replaces the fixture's queues and transport with real ones, so answers arrive on other threads
// and a test must wait for a condition before it checks anything.
class HttpsFlow : public GeneratorFixture {
protected:
    void SetUp() override {
        // Must come first, since it creates the environment changed below.
        GeneratorFixture::SetUp();
        plat::Env& env = env_->env();
        env.queues = std::make_shared<plat::ThreadQueueFactory>();
        sim_ = std::make_unique<sim::PaymentServerSimulator>();
        auto transport = std::make_shared<plat::CurlHttpTransport>();
        sim_->trustIn(*transport);
        env.http = transport;
        formToken_ = sim_->mintFormToken(readGeneratorFixture("dna.json"));
        // Replaces the configuration made by the base fixture with one for the token the simulator
        // has just issued; the generator has to be made after this.
        config_ = makeConfig(formToken_);
        generator_ = makeCardGenerator();
        generator_->generate();
        // Builds the list of VISA fields, which decides what may be sent. The installment number
        // below has no field in it.
        generator_->didBrandIdentificationSuccess(brand("VISA"));
        screen_->data->paymentInfoDict = {{"pan", "4970100000000003"}, {"brand", "VISA"},
                                          {"expiryDate", "12/2030"},   {"securityCode", "123"},
                                          {"cardHolderName", "Jean"},  {"installmentNumber", "3"}};
    }

    // The generator goes first, so nothing new is started. The server then stops, and the
    // simulator object outlives the environment whose transport was set up from it.
    void TearDown() override {
        generator_.reset();
        sim_->stop();
        GeneratorFixture::TearDown();
        sim_.reset();
    }

    // Runs the main queue until `done` holds (the answers come on the client's own threads).
    bool waitFor(const std::function<bool()>& done) { return vemo::test::drainUntil(done); }

    // A missing request, or a body that is not a JSON object, gives an empty dictionary, so the
    // test fails on a comparison and not on a bad index.
    plat::Dict requestBody(size_t index) const {
        auto requests = sim_->processPaymentRequests();
        if (index >= requests.size()) return {};
        auto body = plat::parseJson(requests[index].body);
        return body && body->asDict() ? *body->asDict() : plat::Dict{};
    }
    Values sentPaymentForm(size_t index) const {
        Values values;
        auto body = requestBody(index);
        // A value that is not a string is kept as "?", so it shows up as a difference and does not
        // vanish from the map.
        if (const plat::Dict* form = body["paymentForm"].asDict())
            for (const auto& [key, value] : *form) values[key] = value.asString().value_or("?");
        return values;
    }

    std::unique_ptr<sim::PaymentServerSimulator> sim_;
    std::string formToken_;
    plat::Ref<PaymentFormCardGenerator> generator_;
};

// Five of the six values that SetUp enters; the installment number is the one that must not be
// sent.
const Values kSentCard = {{"pan", "4970100000000003"},
                          {"brand", "VISA"},
                          {"expiryDate", "12/2030"},
                          {"securityCode", "123"},
                          {"cardHolderName", "Jean"}};

TEST_F(HttpsFlow, PaidClosesTheFormAndCallsTheAppOnTheNetworkQueue) {
    generator_->didExecutePaymentSelected();
    // Waits for both effects, because the completion runs on a network thread and the form is
    // closed on the main one, so either can come first.
    ASSERT_TRUE(waitFor([&] { return outcomes_->total() == 1 && screen_->count("dismissPaymentFormView") == 1; }));
    ASSERT_EQ(outcomes_->successes.size(), 1u);
    EXPECT_FALSE(outcomes_->successOnMain[0]);
    EXPECT_NE(outcomes_->successes[0].find("qx-answer"), std::string::npos);
    EXPECT_EQ(sim_->processPaymentRequests().size(), 1u);
    EXPECT_EQ(sentPaymentForm(0), kSentCard);  // the stale installment value stayed behind
    const plat::Dict body = requestBody(0);
    const plat::Dict* device = body.at("device").asDict();
    ASSERT_TRUE(device);
    EXPECT_EQ(device->at("userAgent"), plat::Any("FakeAgent/1.0"));
    // The request was built from a cleaned copy, so the form's own data still has the value that
    // was left out.
    EXPECT_EQ(screen_->data->paymentInfoDict.at("installmentNumber"), "3");  // the form keeps it
    EXPECT_FALSE(generator_->isPaymentFormOpen());
    EXPECT_TRUE(screen_->offMainCalls().empty());
}

TEST_F(HttpsFlow, RefusedStaysOnTheFormThenPaysOnTheSecondTap) {
    // The outcomes answer the requests in order: the first tap is refused, the second is paid.
    sim_->script(formToken_, {sim::SimOutcome::refused("ACQ_004", "Card expired"), sim::SimOutcome::paid()});
    generator_->didExecutePaymentSelected();
    ASSERT_TRUE(waitFor([&] { return !screen_->messages.empty(); }));
    // A refusal that can be tried again is shown on the form only; the app hears nothing until the
    // payment ends.
    EXPECT_EQ(outcomes_->total(), 0u);
    EXPECT_FALSE(screen_->loadingUp);
    EXPECT_EQ(screen_->count("cleanUIElements"), 1u);
    EXPECT_TRUE(generator_->isPaymentFormOpen());

    generator_->didExecutePaymentSelected();
    ASSERT_TRUE(waitFor([&] { return outcomes_->total() == 1; }));
    EXPECT_EQ(outcomes_->successes.size(), 1u);
    EXPECT_EQ(sim_->processPaymentRequests().size(), 2u);
}

TEST_F(HttpsFlow, BadParameterMarksTheNamedField) {
    // The field to mark is found in the detail text: "invalid parameter: cardHolderName (too
    // long)" gives cardHolderName, which is renderer 2 of the VISA list.
    sim_->script(formToken_, {sim::SimOutcome::webServiceError("PSP_002", "invalid parameter", "",
                                                               "invalid parameter: cardHolderName (too long)")});
    generator_->didExecutePaymentSelected();
    ASSERT_TRUE(waitFor([&] { return !screen_->messages.empty(); }));
    EXPECT_EQ(screen_->messages.back(), "A field has an invalid value (PSP_002)\nPlease try again.");
    EXPECT_EQ(screen_->count("setRendererError cardHolderName"), 1u);
    EXPECT_TRUE(screen_->renderers[2].inError);
    EXPECT_EQ(outcomes_->total(), 0u);
}

// One payment takes two requests here: the first is answered with a challenge, and the second
// carries the result of that challenge.
TEST_F(HttpsFlow, AuthenticationThenPaidRepeatsTheCleanedData) {
    sim_->script(formToken_,
                 {sim::SimOutcome::authentication("ecsPaymentId", "sim-payment-77"), sim::SimOutcome::paid()});
    generator_->didExecutePaymentSelected();
    ASSERT_TRUE(waitFor([&] { return !screen_->pages.empty(); }));
    EXPECT_NE(screen_->pages[0].find("\"instructionType\":\"CHALLENGE\""), std::string::npos);
    ASSERT_TRUE(screen_->authViewSize);
    // The id from the first answer is kept in the configuration, from where the second request
    // takes its header.
    EXPECT_EQ(config_->ecsPaymentId(), std::optional<std::string>("sim-payment-77"));

    // The page answers "authenticationSuccess" with the result the simulator's challenge issues.
    screen_->data->paymentInfoDict["identityDocumentNumber"] = "typed meanwhile";
    const plat::Dict result = sim_->accessControlServer().completeChallenge();
    // The value typed after the first request has no field in the form, so the repeated request
    // must still match the five values sent at first.
    generator_->didAuthenticationRequired(plat::Any(result));
    ASSERT_TRUE(waitFor([&] { return outcomes_->total() == 1; }));
    EXPECT_EQ(outcomes_->successes.size(), 1u);
    auto requests = sim_->processPaymentRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].header("ecsPaymentId"), std::optional<std::string>("sim-payment-77"));
    EXPECT_EQ(requestBody(1)["instructionResult"], plat::Any(result));
    EXPECT_EQ(sentPaymentForm(1), kSentCard);
}

TEST_F(HttpsFlow, AuthenticationErrorEndsWithMob999) {
    sim_->script(formToken_, {sim::SimOutcome::authentication()});
    generator_->didExecutePaymentSelected();
    ASSERT_TRUE(waitFor([&] { return !screen_->pages.empty(); }));
    // Ends the payment for good: the app gets the error on the main thread, no payment id stays in
    // the configuration, and no second request goes out.
    generator_->didAuthenticationLibraryError("timeout in challenge");
    ASSERT_TRUE(waitFor([&] { return outcomes_->total() == 1; }));
    ASSERT_EQ(outcomes_->errors.size(), 1u);
    EXPECT_EQ(outcomes_->errors[0].error.errorCode(), "MOB_999");
    EXPECT_TRUE(outcomes_->errors[0].onMain);
    EXPECT_FALSE(config_->ecsPaymentId());
    EXPECT_EQ(screen_->count("dismissPaymentFormView"), 1u);
    EXPECT_EQ(sim_->processPaymentRequests().size(), 1u);
}

TEST_F(HttpsFlow, DoublePayTapSendsOneRequest) {
    // The main queue is not run by the test between the two taps, so the second arrives before the
    // first payment has been seen to finish.
    generator_->didExecutePaymentSelected();
    generator_->didExecutePaymentSelected();
    ASSERT_TRUE(waitFor([&] { return outcomes_->total() == 1; }));
    EXPECT_EQ(sim_->processPaymentRequests().size(), 1u);
    EXPECT_EQ(outcomes_->successes.size(), 1u);
}

TEST_F(HttpsFlow, NoNetworkStaysOnTheFormAfterTheOverlayWasShown) {
    auto reachability = std::make_shared<plat::FakeReachability>();
    reachability->setFlags(0u);
    // Set after the generator was made, so the network state has to be looked up when the payment
    // starts.
    env_->env().reachability = reachability;
    generator_->didExecutePaymentSelected();
    ASSERT_TRUE(waitFor([&] { return !screen_->messages.empty(); }));
    EXPECT_EQ(screen_->messages.back(), "No network connection (MOB_006)\nPlease try again.");
    auto calls = screen_->calls();
    auto shown = std::find(calls.begin(), calls.end(), "showLoadingView");
    ASSERT_NE(shown, calls.end());
    // The search begins at the show call, so only a hide that comes after it counts.
    EXPECT_NE(std::find(shown, calls.end(), "hideLoadingView"), calls.end());
    EXPECT_FALSE(screen_->loadingUp);
    EXPECT_TRUE(sim_->processPaymentRequests().empty());
}

}  // namespace
}  // namespace vemo::gentest
