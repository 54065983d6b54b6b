// The answer handler driven directly: inputs a real server cannot easily produce.
#include "platform/foundation/Base64.h"
#include "platform/reporting/CredentialFingerprint.h"
#include "tests/client/ClientFixture.h"

namespace vemo::clienttest {
namespace {

// Feeds the handler a body, response and error of the test's choice, with no payment request sent.
// config_ and useClient_ keep their values between calls within one test.
class HandlerTest : public ClientFixture {
protected:
    // The result is copied as soon as the handler returns, without waiting, so a callback that
    // came later would show as zero calls.
    CallResult handle(const std::optional<std::string>& body, std::optional<plat::HttpResponse> response,
                      std::optional<plat::UrlError> error = std::nullopt, plat::Weak<VADClient> client = {}) {
        // Minted on first use and then reused, unless the test has put its own configuration in
        // place.
        if (!config_) config_ = makeConfig(mintToken());
        auto result = std::make_shared<CallResult>();
        // While useClient_ is true the client argument is ignored; a test that wants to pass its
        // own reference, such as an expired one, must clear the flag first.
        VADClient::AnswerContext context{useClient_ ? plat::Weak<VADClient>(client_) : client,
                                         config_->serverUrl().absoluteString(),
                                         config_,
                                         [result](const std::optional<plat::Any>& value) {
                                             ++result->successCalls;
                                             result->success = value;
                                         },
                                         [result](const VemoError& e, const std::optional<plat::Any>& answer) {
                                             ++result->errorCalls;
                                             result->error = e;
                                             result->errorAnswer = answer;
                                         },
                                         [result](const plat::Dict& answer) {
                                             ++result->authenticationCalls;
                                             result->authentication = answer;
                                         }};
        std::optional<plat::Bytes> bytes;
        // An absent body stays distinct from an empty one: nullopt passes no bytes object, while
        // "" passes one of length zero.
        if (body) bytes = plat::Bytes(body->begin(), body->end());
        VADClient::handleProcessPaymentAnswer(context, bytes, response, error);
        return *result;
    }
    static plat::HttpResponse ok(std::vector<std::pair<std::string, std::string>> headers = {}) {
        plat::HttpResponse response;
        response.status = 200;
        response.headers = std::move(headers);
        return response;
    }
    plat::Ref<VADConfig> config_;
    bool useClient_ = true;
};

TEST_F(HandlerTest, TransportFailures) {
    plat::UrlError timeout;
    timeout.code = plat::UrlError::kTimedOut;
    plat::UrlError refused;
    refused.code = plat::UrlError::kCannotConnectToHost;
    // The transport error takes precedence: the body is valid JSON and the status is 200, yet the
    // timeout decides the code.
    EXPECT_EQ(handle(std::string("{}"), ok(), timeout).errorCode(), "MOB_010");
    EXPECT_EQ(handle(std::nullopt, std::nullopt, refused).errorCode(), "MOB_005");
    // A 200 without a body gets the same code as a refused connection.
    const CallResult noBody = handle(std::nullopt, ok());
    EXPECT_EQ(noBody.errorCode(), "MOB_005");
    EXPECT_FALSE(noBody.errorAnswer);
    const auto all = events();
    // Each of the three calls above reports one event, so the last one belongs to the call without
    // a body. The check is fatal because back() needs a non-empty list.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all.back().extras.count("answer"), 0u);
    EXPECT_EQ(all.back().extras.at("shopName"), "Sim Shop");
}

// A body that is not JSON reaches the event only as its fingerprint and type.
TEST_F(HandlerTest, IllFormedUtf8IsRejectedAndReportedByItsFingerprint) {
    // The byte 0xff never occurs in valid UTF-8, so the text fails to parse although its JSON
    // structure is complete.
    const std::string body = "{\"answer\":\"\xff\"}";
    const CallResult result = handle(body, ok());
    EXPECT_EQ(result.errorCode(), "MOB_007");
    EXPECT_FALSE(result.errorAnswer);
    // The extra is base64 text and has to be decoded before comparing. The response had no
    // headers, and the type part reads "none".
    const auto decoded = plat::base64Decode(events().back().extras.at("answer"));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(std::string(decoded->begin(), decoded->end()), plat::credentialFingerprint(body) + ";type=none");
}

TEST_F(HandlerTest, ClientGoneStillCallsBackOnceWithoutEvent) {
    // Made before the events are counted, so that handle does not mint a token and build a
    // configuration inside the measured span.
    config_ = makeConfig(mintToken());
    const size_t before = events().size();
    auto gone = VADClient::create();
    plat::Weak<VADClient> weak = gone;
    // Drops the test's own reference, leaving the weak one to stand for a client that no longer
    // exists.
    gone.reset();
    useClient_ = false;
    const std::string paid =
        "{\"answer\":{\"_type\":\"V4/Charge/ProcessPaymentAnswer\",\"clientAnswer\":{\"orderStatus\":\"PAID\"},"
        "\"hash\":\"h\"}}";
    plat::HttpResponse timeout = ok();
    timeout.status = 504;
    // Without a client the content makes no difference: a paid answer with status 200 and the same
    // body with status 504 both end in MOB_007, with one callback each.
    for (const auto& result : {handle(paid, ok(), std::nullopt, weak), handle(paid, timeout, std::nullopt, weak)}) {
        EXPECT_EQ(result.totalCalls(), 1);
        EXPECT_EQ(result.errorCode(), "MOB_007");
        EXPECT_FALSE(result.errorAnswer);
    }
    EXPECT_EQ(events().size(), before);
}

TEST_F(HandlerTest, PaymentIdHeaderNamesAreExact) {
    const std::string body = "{\"answer\":{\"_type\":\"V4/AuthenticationResponseData\"}}";
    struct Case {
        std::vector<std::pair<std::string, std::string>> headers;
        std::optional<std::string> expected;
    };
    // The lower-case name wins when both are present, and the camel-case one is used when the
    // first is empty. Any other casing is ignored, as in the upper-case row.
    const Case cases[] = {
        {{{"ecspaymentid", "low"}, {"ecsPaymentId", "camel"}}, "low"},
        {{{"ecspaymentid", ""}, {"ecsPaymentId", "camel"}}, "camel"},
        {{{"ecspaymentid", ""}}, std::nullopt},
        {{{"ECSPAYMENTID", "upper"}}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& c : cases) {
        config_ = makeConfig(mintToken());
        // A value set beforehand shows that an answer without a usable header clears the id
        // instead of leaving the old one: the last three cases expect nullopt, not "before".
        config_->setEcsPaymentId("before");
        EXPECT_EQ(handle(body, ok(c.headers)).authenticationCalls, 1);
        EXPECT_EQ(config_->ecsPaymentId(), c.expected);
    }
}

TEST_F(HandlerTest, SignedMapTakesTheTextVerbatimOrEmpty) {
    // The space between "clientAnswer" and its colon keeps the verbatim text from being found, so
    // "qx-answer" is empty even though the JSON is valid. The hash is the number 7, not a string,
    // and gets no entry in the map. The type is accepted without the "V4/" prefix.
    const std::string spaced =
        "{\"answer\":{\"_type\":\"ProcessPaymentAnswer\",\"clientAnswer\" :{\"orderStatus\":\"PAID\"},"
        "\"hash\":7,\"hashAlgorithm\":\"sha256_hmac\"}}";
    const CallResult result = handle(spaced, ok());
    // Fatal on failure, because the next line dereferences the optional that the success callback
    // fills.
    ASSERT_EQ(result.successCalls, 1);
    EXPECT_EQ(*result.success, plat::Any(plat::Dict{{"qx-hash-algorithm", "sha256_hmac"}, {"qx-answer", ""}}));
}

}  // namespace
}  // namespace vemo::clienttest
