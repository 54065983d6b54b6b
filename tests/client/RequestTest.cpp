/*
 * Pins down the process-payment request that the client sends: its method, path, headers and JSON
 * body. The first two tests pay through the fixture and read the request back from the simulator's
 * record. The third calls the request builder directly, so nothing is sent and the payment object
 * can be checked afterwards. The last gives the client data it cannot write, and expects an error
 * callback while the simulator's record stays empty.
 */
#include "platform/foundation/Json.h"
#include "tests/client/ClientFixture.h"

namespace vemo::clienttest {
namespace {

class RequestTest : public ClientFixture {};

TEST_F(RequestTest, PostsHeadersAndBodyOverHttps) {
    const std::string token = mintToken();
    auto config = makeConfig(token);
    const CallResult result = pay(config);
    ASSERT_EQ(result.successCalls, 1) << result.errorCode();

    // The simulator's record shows what really arrived, including anything the transport added or
    // dropped. The size is asserted first because requests[0] on an empty list would be undefined
    // behaviour.
    const auto requests = sim_->processPaymentRequests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& request = requests[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/api-payment/V4/Charge/Public/ProcessPayment/2");
    EXPECT_EQ(request.header("Content-Type"), "application/json; charset=utf-8");
    // No payment id was set on this configuration, so the header must be absent, not merely empty.
    EXPECT_FALSE(request.header("ecsPaymentId"));
    // libcurl can add an Expect header to a POST by itself, which the builder would not show.
    EXPECT_FALSE(request.header("Expect"));
    // A missing header becomes empty text, which fails the assertion below instead of
    // dereferencing an empty optional.
    const auto agent = plat::parseJson(request.header("User-Agent").value_or(""));
    ASSERT_TRUE(agent);
    EXPECT_EQ(*agent, plat::Any(plat::Dict{{"deviceName", "iPhone X"},
                                           {"os", "iOS"},
                                           {"osVersion", plat::Array{"13", "3", "1"}},
                                           {"isMobile", true}}));

    const auto body = plat::parseJson(request.body);
    ASSERT_TRUE(body);
    // "-1" installments and empty values are not sent; everything else goes out untouched.
    const plat::Any expected(plat::Dict{
        {"paymentForm",
         plat::Dict{
             {"brand", "VISA"}, {"pan", "4970100000000003"}, {"expiryDate", "12/2030"}, {"securityCode", "123"}}},
        {"clientVersion", "iOS - SDK -9.8.7"},
        {"language", "fr"},
        {"publicKey", "69876357:testpublickey_DEMOPUBLICKEY95me92597fd28tGD4r5"},
        {"formToken", token},
        {"wsUser", "iOS - SDK"},
    });
    // Comparing the whole object also catches members that should not be there, not just wrong
    // values.
    EXPECT_EQ(*body, expected);
}

TEST_F(RequestTest, SendsDeviceDataThreeDSResultAndEmptyPaymentId) {
    auto config = makeConfig(mintToken());
    config->setDeviceInfo(plat::Dict{{"colorDepth", 24}, {"javaEnabled", false}});
    const plat::Dict result = sim_->accessControlServer().completeChallenge();
    config->setInstructionResult(result);
    config->setEcsPaymentId("");
    auto payment = std::make_shared<Payment>();
    // Near misses of the dropping rule: "-2" is not "-1" and three spaces are not empty, so both
    // are sent unchanged. Only the empty brand goes, leaving two of the three entries.
    payment->paymentInfoDict = {{"installmentNumber", "-2"}, {"cardHolderName", "   "}, {"brand", ""}};
    ASSERT_EQ(pay(config, 5, payment).successCalls, 1);

    const auto request = sim_->processPaymentRequests().at(0);
    const auto body = plat::parseJson(request.body);
    ASSERT_TRUE(body && body->asDict());
    // The six members of a plain request plus device and instructionResult make eight, so the
    // empty payment id adds nothing to the body.
    EXPECT_EQ(body->asDict()->size(), 8u);
    EXPECT_EQ(*body->find("paymentForm"),
              plat::Any(plat::Dict{{"installmentNumber", "-2"}, {"cardHolderName", "   "}}));
    EXPECT_EQ(*body->find("device"), plat::Any(plat::Dict{{"colorDepth", 24}, {"javaEnabled", false}}));
    EXPECT_EQ(*body->find("instructionResult"), plat::Any(result));
}

TEST_F(RequestTest, BuilderChangesNothingAndAnEmptyPaymentStillGoesOut) {
    auto config = makeConfig(mintToken());
    Payment payment;
    payment.paymentInfoDict = {{"pan", ""}, {"installmentNumber", ""}};
    const auto request = client_->buildProcessPaymentRequest(payment, *config);
    ASSERT_TRUE(request && request->body);
    EXPECT_EQ(request->timeout, 60.0);
    EXPECT_EQ(request->url.absoluteString(), config->serverUrl().absoluteString());
    const auto body = plat::parseJson(*request->body);
    ASSERT_TRUE(body);
    // With both fields dropped, paymentForm is still sent as an empty object.
    EXPECT_EQ(*body->find("paymentForm"), plat::Any(plat::Dict{}));
    // Empty values are left out of the body without being erased from the caller's payment.
    EXPECT_EQ(payment.paymentInfoDict.size(), 2u);
    EXPECT_EQ(request->headers.entries().size(), 2u);

    // A payment id that is set, even to the empty text, goes out as a header.
    config->setEcsPaymentId("");
    const auto withId = client_->buildProcessPaymentRequest(payment, *config);
    ASSERT_TRUE(withId);
    EXPECT_EQ(withId->headers.get("ecsPaymentId"), "");
    EXPECT_EQ(withId->headers.entries().size(), 3u);
}

TEST_F(RequestTest, UnwritableDeviceDataFailsWithUnexpectedErrorAfterEveryAttempt) {
    auto config = makeConfig(mintToken());
    // A string that is not UTF-8 cannot be written as JSON: no request is ever built.
    config->setDeviceInfo(plat::Dict{{"bad", std::string("\xff\xfe")}});
    const CallResult result = pay(config);
    EXPECT_EQ(result.errorCode(), "MOB_999");
    EXPECT_FALSE(result.errorAnswer);
    // The failure is reported before the client call returns, since there is no answer to wait
    // for.
    EXPECT_TRUE(result.calledBackInsideCall);
    EXPECT_TRUE(sim_->processPaymentRequests().empty());
}

}  // namespace
}  // namespace vemo::clienttest
