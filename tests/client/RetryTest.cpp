#include "platform/foundation/JsonMembers.h"
#include "tests/client/ClientFixture.h"
#include "tests/support/CurlHttpTransportTestAccess.h"

namespace vemo::clienttest {
namespace {

using sim::SimOutcome;

class RetryTest : public ClientFixture {};

TEST_F(RetryTest, InvalidAnswerThenSuccessGivesOneSuccess) {
    const std::string token = mintToken();
    sim_->script(token, {SimOutcome::raw(200, "{\"answer\":"), SimOutcome::paid()});
    const CallResult result = pay(makeConfig(token));
    EXPECT_EQ(result.successCalls, 1);
    EXPECT_EQ(result.errorCalls, 0);
    EXPECT_EQ(sim_->processPaymentRequests().size(), 2u);
    EXPECT_NE(result.callbackThread, std::this_thread::get_id());
}

TEST_F(RetryTest, NoNetworkFailsSynchronouslyAfterFiveChecks) {
    reachability_->setFlags(plat::Reachability::kReachable | plat::Reachability::kConnectionRequired);
    const CallResult result = pay(makeConfig(mintToken()));
    EXPECT_EQ(result.errorCode(), "MOB_006");
    EXPECT_EQ(result.error->errorMessage(), "Network is not available");
    EXPECT_FALSE(result.errorAnswer);
    EXPECT_TRUE(result.calledBackInsideCall);
    EXPECT_EQ(result.callbackThread, std::this_thread::get_id());
    EXPECT_EQ(reachability_->callCount(), 5);
    EXPECT_TRUE(sim_->processPaymentRequests().empty());
}

TEST_F(RetryTest, TransportFailureIsTriedFiveTimes) {
    const std::string token = mintToken();
    sim_->setDefaultOutcome(SimOutcome::resetMidBody());
    const CallResult result = pay(makeConfig(token));
    EXPECT_EQ(result.errorCode(), "MOB_005");
    EXPECT_FALSE(result.errorAnswer);
    EXPECT_EQ(sim_->processPaymentRequests().size(), 5u);
    // One event per failed attempt.
    EXPECT_EQ(events().size(), 5u);
}

TEST_F(RetryTest, CountOfOneOrLessMakesOneAttempt) {
    for (int count : {1, 0, -3}) {
        const std::string token = mintToken();
        sim_->script(token, {SimOutcome::raw(200, "not json"), SimOutcome::paid()});
        sim_->clearRequests();
        const CallResult result = pay(makeConfig(token), count);
        EXPECT_EQ(result.errorCode(), "MOB_007") << count;
        EXPECT_EQ(sim_->processPaymentRequests().size(), 1u) << count;
    }
}

TEST_F(RetryTest, FinalCodesAreNotRetried) {
    const std::pair<SimOutcome, const char*> cases[] = {
        {SimOutcome::paid("PAID", 504), "MOB_010"},
        {SimOutcome::webServiceError("PSP_099", "too many attempts"), "MOB_008"},
        {SimOutcome::paid("ABANDONED"), "MOB_012"},
        {SimOutcome::webServiceError("PSP_002", "bad parameter"), "PSP_002"},
        {SimOutcome::refused("149", "refused by the bank"), "149"},
        {SimOutcome::webServiceError("mob_007", "lower case is another code"), "mob_007"},
    };
    for (const auto& [outcome, code] : cases) {
        const std::string token = mintToken();
        sim_->script(token, {outcome, SimOutcome::paid()});
        sim_->clearRequests();
        const CallResult result = pay(makeConfig(token));
        EXPECT_EQ(result.errorCode(), code);
        EXPECT_EQ(sim_->processPaymentRequests().size(), 1u) << code;
    }
}

// The server took an attempt whose answer never arrived and answers the re-send with a double
// submit: the payment is not refused, its outcome is unknown.
TEST_F(RetryTest, ADoubleSubmitAfterALostAnswerEndsWithTheLossNotARefusal) {
    const SimOutcome doubleSubmit = SimOutcome::webServiceError("PSP_113", "double submit");
    struct Case {
        const char* what;
        std::vector<SimOutcome> script;
        const char* code;
        bool withDoubleSubmitAnswer;
    } cases[] = {
        {"answer cut off", {SimOutcome::resetMidBody(), doubleSubmit}, "MOB_005", true},
        {"error page", {SimOutcome::raw(500, "<html>Internal Server Error</html>"), doubleSubmit}, "MOB_007", true},
        {"cut off, then not JSON",
         {SimOutcome::resetMidBody(), SimOutcome::raw(200, "busy"), doubleSubmit},
         "MOB_007",
         true},
        // Without a lost answer a double submit stays the refusal it was, and so do too many tries.
        {"double submit first", {doubleSubmit}, "MOB_008", false},
        {"too many tries after a lost answer",
         {SimOutcome::resetMidBody(), SimOutcome::webServiceError("PSP_099", "too many tries")},
         "MOB_008",
         false},
    };
    for (const auto& c : cases) {
        const std::string token = mintToken();
        sim_->script(token, c.script);
        sim_->clearRequests();
        const CallResult result = pay(makeConfig(token));
        EXPECT_EQ(result.totalCalls(), 1) << c.what;
        EXPECT_EQ(result.errorCode(), c.code) << c.what;
        EXPECT_EQ(sim_->processPaymentRequests().size(), c.script.size()) << c.what;
        ASSERT_TRUE(result.errorAnswer) << c.what;
        EXPECT_EQ(plat::stringMember(*result.errorAnswer, "errorCode") == "PSP_113", c.withDoubleSubmitAnswer)
            << c.what;
        if (c.withDoubleSubmitAnswer) {
            EXPECT_TRUE(result.error->isTechnicalError()) << c.what;
        }
    }
    EXPECT_TRUE(client_->previousAnswer().empty());
}

// The payment remembers an attempt that may have reached the server: a double submit answered to
// a later call for it (the next tap on Pay, or a form of the same payment opened again) is no
// refusal either. A payment whose answers all came through keeps the refusal.
TEST_F(RetryTest, ADoubleSubmitToALaterCallOfTheSamePaymentEndsWithTheLossNotARefusal) {
    const SimOutcome cut = SimOutcome::raw(200, R"({"answer":{"_type":"V4/Charge/ProcessPaymentAnswer","clientAn)");
    const SimOutcome doubleSubmit = SimOutcome::webServiceError("PSP_113", "double submit");
    struct Case {
        const char* what;
        std::vector<SimOutcome> script;  // the first call's answers, then the second call's
        bool sameClient;
        const char* firstCode;
        const char* code;
    } cases[] = {
        {"every answer cut, next tap", {cut, cut, cut, cut, cut, doubleSubmit}, true, "MOB_007", "MOB_007"},
        {"every answer cut, form opened again", {cut, cut, cut, cut, cut, doubleSubmit}, false, "MOB_007", "MOB_007"},
        {"one answer cut, then refused",
         {cut, SimOutcome::refused("149", "refused"), doubleSubmit},
         true,
         "149",
         "MOB_007"},
        {"refused, next tap", {SimOutcome::refused("149", "refused"), doubleSubmit}, true, "149", "MOB_008"},
    };
    for (const auto& c : cases) {
        const std::string token = mintToken();
        const auto config = makeConfig(token);
        sim_->script(token, c.script);
        sim_->clearRequests();
        const CallResult first = pay(config);
        EXPECT_EQ(first.errorCode(), c.firstCode) << c.what;
        if (!c.sameClient) client_ = VADClient::create();
        const CallResult second = pay(config);
        EXPECT_EQ(second.totalCalls(), 1) << c.what;
        EXPECT_EQ(second.errorCode(), c.code) << c.what;
        EXPECT_EQ(sim_->processPaymentRequests().size(), c.script.size()) << c.what;
        ASSERT_TRUE(second.errorAnswer) << c.what;
        const bool lost = std::string(c.code) != "MOB_008";
        EXPECT_EQ(plat::stringMember(*second.errorAnswer, "errorCode") == "PSP_113", lost) << c.what;
        EXPECT_EQ(second.error->isTechnicalError(), lost) << c.what;
    }
}

// Once the payment has ended nothing of it is sent: a retry of an attempt that failed after the
// end, or a new call, ends before sending, and the server gets nothing more.
TEST_F(RetryTest, NothingIsSentOnceThePaymentHasEnded) {
    const std::string token = mintToken();
    const auto config = makeConfig(token);
    sim_->script(token, {SimOutcome::raw(200, "busy"), SimOutcome::paid()});
    const CallResult first = pay(config, 1);
    EXPECT_EQ(first.errorCode(), "MOB_007");
    const VADConfig::Sending sending = config->endPayment();
    EXPECT_FALSE(sending.attemptOut);
    ASSERT_TRUE(sending.unansweredFailure);
    EXPECT_EQ(sending.unansweredFailure->errorCode(), "MOB_007");

    const CallResult after = pay(config);
    EXPECT_EQ(after.totalCalls(), 1);
    EXPECT_EQ(after.errorCode(), "MOB_009");
    EXPECT_TRUE(after.calledBackInsideCall);
    EXPECT_EQ(sim_->processPaymentRequests().size(), 1u);
}

// An accepted payment's attempt stays out: an end that takes the payment before its success
// reaches the app still says the server may hold it.
TEST_F(RetryTest, AnAcceptedAttemptStaysOutAndAnAnsweredOneDoesNot) {
    const std::string token = mintToken();
    const auto paid = makeConfig(token);
    sim_->script(token, {SimOutcome::paid()});
    EXPECT_EQ(pay(paid).successCalls, 1);
    EXPECT_TRUE(paid->sending().attemptOut);

    const std::string refusedToken = mintToken();
    const auto refused = makeConfig(refusedToken);
    sim_->script(refusedToken, {SimOutcome::refused("149", "refused")});
    EXPECT_EQ(pay(refused).errorCode(), "149");
    EXPECT_FALSE(refused->sending().attemptOut);
    EXPECT_FALSE(refused->sending().unansweredFailure);
}

// The process remembers a formToken whose attempts may have reached the server: a payment made
// again from the same createPayment answer (a new configuration, a new client) takes a double
// submit for the loss it is, and a payment of another formToken does not.
TEST_F(RetryTest, ADoubleSubmitToTheSameFormTokenPaidAgainEndsWithTheLoss) {
    const SimOutcome cut = SimOutcome::resetMidBody();
    const SimOutcome doubleSubmit = SimOutcome::webServiceError("PSP_113", "double submit");
    const std::string token = mintToken();
    const std::string other = mintToken();
    sim_->script(token, {cut, cut, cut, cut, cut, doubleSubmit});
    sim_->script(other, {doubleSubmit});
    EXPECT_EQ(pay(makeConfig(token)).errorCode(), "MOB_005");

    client_ = VADClient::create();
    const CallResult again = pay(makeConfig(token));
    EXPECT_EQ(again.errorCode(), "MOB_005");
    EXPECT_TRUE(again.error && again.error->isTechnicalError());
    ASSERT_TRUE(again.errorAnswer);
    EXPECT_EQ(plat::stringMember(*again.errorAnswer, "errorCode"), "PSP_113");

    EXPECT_EQ(pay(makeConfig(other)).errorCode(), "MOB_008");
}

TEST_F(RetryTest, AuthenticationEndsTheCallAndIsNotAFailure) {
    const std::string token = mintToken();
    sim_->script(token, {SimOutcome::authentication()});
    const CallResult result = pay(makeConfig(token));
    EXPECT_EQ(result.authenticationCalls, 1);
    EXPECT_EQ(result.totalCalls(), 1);
    EXPECT_EQ(sim_->processPaymentRequests().size(), 1u);
}

TEST_F(RetryTest, UntrustedCertificateIsRefused) {
    // A transport that maps the host but does not trust the simulator's authority.
    auto transport = std::make_shared<plat::CurlHttpTransport>();
    plat::CurlHttpTransportTestAccess::mapHostToLoopback(*transport, sim_->options().host, 443, sim_->port());
    testEnv_->env().http = transport;
    const CallResult result = pay(makeConfig(mintToken()));
    EXPECT_EQ(result.errorCode(), "MOB_005");
    EXPECT_TRUE(sim_->processPaymentRequests().empty());
}

TEST_F(RetryTest, ConnectionRefusedIsACommunicationFailure) {
    auto config = makeConfig(mintToken());
    sim_->stop();
    const CallResult result = pay(config, 2);
    EXPECT_EQ(result.errorCode(), "MOB_005");
}

}  // namespace
}  // namespace vemo::clienttest
