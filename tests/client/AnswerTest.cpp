/*
 * Runs the payment client against a simulated server and checks how each kind of answer reaches
 * the caller: as a success, an error or a request for authentication. A test mints a token,
 * scripts the simulator's outcomes for that token, builds a configuration from it and calls pay,
 * once for each outcome to be consumed. The client carries its previous answer from one payment to
 * the next, while the configuration carries the payment id and the instruction result, so the
 * order of calls within a test matters. Error events are read back to see what was reported.
 */
#include "platform/foundation/Base64.h"
#include "platform/foundation/Json.h"
#include "platform/net/HttpSession.h"
#include "sdk/Util/ErrorTracker.h"
#include "tests/client/ClientFixture.h"
#include "tools/sim/SimAnswers.h"

namespace vemo::clienttest {
namespace {

using sim::SimOutcome;

class AnswerTest : public ClientFixture {
protected:
    // Mints a new token for every call, so the scripted outcomes of one call cannot be consumed by
    // another. The configuration is kept in config_ because some tests inspect it after the
    // payment.
    CallResult answer(std::vector<SimOutcome> outcomes, int retryNumber = 1) {
        const std::string token = mintToken();
        sim_->script(token, std::move(outcomes));
        config_ = makeConfig(token);
        return pay(config_, retryNumber);
    }
    static std::string member(const std::optional<plat::Any>& value, const char* key) {
        if (!value) return "<none>";
        const plat::Any* found = value->find(key);
        return found && found->asString() ? *found->asString() : "<absent>";
    }
    // Set by answer; tests that script several outcomes for one token build a local configuration
    // instead.
    plat::Ref<VADConfig> config_;
};

// The code and withAnswer are compared just for rows of kind "error"; the other kinds leave them
// at "" and false.
struct OutcomeCase {
    const char* name;
    SimOutcome outcome;
    const char* kind;  // "success", "error" or "auth"
    const char* code;  // error code
    bool withAnswer;  // an answer object goes with the error
};

TEST_F(AnswerTest, OutcomeTable) {
    // The body decides before the HTTP status: a good answer with 400 or 500 is still a success,
    // and among the statuses here just 504 overrides it. MOB_007 stands for an answer that cannot
    // be interpreted, MOB_012 for an order status that is not recognized, compared with regard to
    // case. The answer object goes along as soon as "answer" is an object, even if its type is
    // unusable. The type is accepted with or without "V4/Charge/", but "V4/WebServiceErrorX" is
    // not taken for a web-service error.
    const OutcomeCase cases[] = {
        {"PAID", SimOutcome::paid("PAID"), "success", "", false},
        {"RUNNING", SimOutcome::paid("RUNNING"), "success", "", false},
        {"PARTIALLY_PAID", SimOutcome::paid("PARTIALLY_PAID"), "success", "", false},
        {"500 with a good answer", SimOutcome::paid("PAID", 500), "success", "", false},
        {"400 with a good answer", SimOutcome::paid("PAID", 400), "success", "", false},
        {"lower-case paid", SimOutcome::paid("paid"), "error", "MOB_012", true},
        {"other status", SimOutcome::paid("ABANDONED"), "error", "MOB_012", true},
        {"UNPAID", SimOutcome::refused("149", "Refused", "05", "do not honor"), "error", "149", true},
        {"web-service error",
         SimOutcome::webServiceError("PSP_002", "Invalid parameter", "PSP_002",
                                     "Invalid value: cardHolderName (too long)"),
         "error", "PSP_002", true},
        {"504", SimOutcome::paid("PAID", 504), "error", "MOB_010", false},
        {"empty body", SimOutcome::raw(200, ""), "error", "MOB_007", false},
        {"truncated JSON", SimOutcome::raw(200, "{\"answer\":{\"_type\":\"V4/Charge/ProcessPaymentAnswer\""), "error",
         "MOB_007", false},
        {"top-level array", SimOutcome::raw(200, "[1,2]"), "error", "MOB_007", false},
        {"answer is a string", SimOutcome::raw(200, "{\"answer\":\"x\"}"), "error", "MOB_007", false},
        {"numeric type", SimOutcome::raw(200, "{\"answer\":{\"_type\":3}}"), "error", "MOB_007", true},
        {"unknown type", SimOutcome::raw(200, "{\"answer\":{\"_type\":\"V4/WebServiceErrorX\"}}"), "error", "MOB_007",
         true},
        {"no client answer", SimOutcome::raw(200, "{\"answer\":{\"_type\":\"V4/Charge/ProcessPaymentAnswer\"}}"),
         "error", "MOB_007", true},
        {"client answer of wrong type",
         SimOutcome::raw(200, "{\"answer\":{\"_type\":\"V4/Charge/ProcessPaymentAnswer\",\"clientAnswer\":[]}}"),
         "error", "MOB_007", true},
        {"UNPAID without transactions",
         SimOutcome::raw(200,
                         "{\"answer\":{\"_type\":\"ProcessPaymentAnswer\",\"clientAnswer\":"
                         "{\"orderStatus\":\"UNPAID\",\"transactions\":[]}}}"),
         "error", "MOB_007", true},
        {"numeric order status",
         SimOutcome::raw(200, "{\"answer\":{\"_type\":\"ProcessPaymentAnswer\",\"clientAnswer\":{\"orderStatus\":1}}}"),
         "error", "MOB_012", true},
        {"authentication", SimOutcome::authentication(), "auth", "", false},
    };
    for (const auto& c : cases) {
        const CallResult result = answer({c.outcome});
        // One payment must end in exactly one callback; a second one, even of the right kind,
        // would fail here.
        EXPECT_EQ(result.totalCalls(), 1) << c.name;
        if (std::string(c.kind) == "success") {
            // The error code is added to the message, so an unexpected error names itself.
            EXPECT_EQ(result.successCalls, 1) << c.name << " " << result.errorCode();
        } else if (std::string(c.kind) == "auth") {
            EXPECT_EQ(result.authenticationCalls, 1) << c.name;
        } else {
            EXPECT_EQ(result.errorCode(), c.code) << c.name;
            EXPECT_EQ(result.errorAnswer.has_value(), c.withAnswer) << c.name;
        }
    }
}

TEST_F(AnswerTest, SuccessCarriesTheSignedAnswerThatVerifies) {
    const CallResult result = answer({SimOutcome::paid()});
    ASSERT_EQ(result.successCalls, 1);
    const auto* map = result.success->asDict();
    ASSERT_TRUE(map);
    // Four entries make up the signed answer: the algorithm, the type, the text and the hash.
    EXPECT_EQ(map->size(), 4u);
    EXPECT_EQ(member(result.success, "qx-hash-algorithm"), "sha256_hmac");
    EXPECT_EQ(member(result.success, "qx-answer-type"), "V4/Payment");
    const std::string text = member(result.success, "qx-answer");
    // The hash covers the exact characters of the answer text. The client has to hand that string
    // on untouched, because parsing and writing it again could change spacing or key order and
    // break the hash.
    EXPECT_EQ(member(result.success, "qx-hash"), sim_->sign(text));
    EXPECT_TRUE(plat::parseJson(text));
    EXPECT_TRUE(events().empty());
}

TEST_F(AnswerTest, ServerErrorsCarryTheServersTexts) {
    const CallResult refused = answer({SimOutcome::refused("149", "Refused", "05", "do not honor")});
    EXPECT_EQ(refused.error->errorMessage(), "Refused");
    EXPECT_EQ(refused.error->detailErrorCode(), "05");
    EXPECT_EQ(refused.error->detailErrorMessage(), "do not honor");
    // A refusal that carries the server's own code counts as a technical error, in contrast to the
    // MOB_008 case further down.
    EXPECT_TRUE(refused.error->isTechnicalError());

    const CallResult badField = answer({SimOutcome::webServiceError("PSP_002", "Invalid parameter", "PSP_002",
                                                                    "Invalid value: cardHolderName (too long)")});
    EXPECT_EQ(badField.error->detailErrorMessage(), "Invalid value: cardHolderName (too long)");
    EXPECT_EQ(member(badField.errorAnswer, "_type"), "V4/WebServiceError");
    // Errors the server describes itself are passed to the caller but not reported as events.
    EXPECT_TRUE(events().empty());
}

TEST_F(AnswerTest, AuthenticationStoresThePaymentIdUnderEitherSpelling) {
    // Header names are matched without regard to case. Each spelling sends its own id, so a value
    // left from the first pass could not satisfy the second.
    for (const char* header : {"ecsPaymentId", "ecspaymentid"}) {
        const CallResult result = answer({SimOutcome::authentication(header, std::string("pid-") + header)});
        ASSERT_EQ(result.authenticationCalls, 1) << header;
        EXPECT_EQ(config_->ecsPaymentId(), std::string("pid-") + header);
        const plat::Any answerObject(*result.authentication);
        ASSERT_TRUE(answerObject.find("value") && answerObject.find("value")->find("target")) << header;
    }
}

TEST_F(AnswerTest, ThreeDSRoundTripSendsTheResultAndPaymentIdBack) {
    const std::string token = mintToken();
    // Two outcomes for one token: the first payment ends in the authentication request, the
    // second, sent with the challenge result, succeeds.
    sim_->script(token, {SimOutcome::authentication("ecsPaymentId", "pid-42"), SimOutcome::paid()});
    auto config = makeConfig(token);
    ASSERT_EQ(pay(config).authenticationCalls, 1);
    // The result the simulator's challenge page would have posted.
    const plat::Dict result = sim_->accessControlServer().completeChallenge();
    // The result travels inside the configuration, so the next pay call with the same object sends
    // it. The payment id stored by the first answer goes along as a header.
    config->setInstructionResult(result);
    ASSERT_EQ(pay(config).successCalls, 1);
    const auto requests = sim_->processPaymentRequests();
    ASSERT_EQ(requests.size(), 2u);
    // The first request has no payment id yet, so the header must be missing altogether, not sent
    // empty.
    EXPECT_FALSE(requests[0].header("ecsPaymentId"));
    EXPECT_EQ(requests[1].header("ecsPaymentId"), "pid-42");
    EXPECT_EQ(*plat::parseJson(requests[1].body)->find("instructionResult"), plat::Any(result));
    // The same result again, or one the simulator never issued, is refused.
    for (const plat::Dict& replayed : {result, plat::Dict{{"name", "CHALLENGE"}, {"value", "forged"}}}) {
        config->setInstructionResult(replayed);
        const CallResult refused = pay(config);
        ASSERT_EQ(refused.errorCalls, 1);
        EXPECT_EQ(refused.error->errorCode(), "INT_905");
    }
}

TEST_F(AnswerTest, AuthenticationWithoutHeaderClearsThePaymentId) {
    const std::string token = mintToken();
    sim_->script(token, {SimOutcome::authentication("X-Other", "x")});
    auto config = makeConfig(token);
    // Starts with an id from an earlier exchange. An authentication answer without the header must
    // remove it, or the next request would carry an id that belongs to another authentication.
    config->setEcsPaymentId("old");
    ASSERT_EQ(pay(config).authenticationCalls, 1);
    EXPECT_FALSE(config->ecsPaymentId());
}

TEST_F(AnswerTest, RepeatedSubmissionHandsOnThePreviousAnswersOwnSignedStrings) {
    const std::string token = mintToken();
    sim_->script(token, {SimOutcome::refused("149", "Refused"), SimOutcome::webServiceError("PSP_113", "double submit"),
                         SimOutcome::webServiceError("PSP_099", "too many attempts")});
    auto config = makeConfig(token);
    const CallResult refused = pay(config);
    ASSERT_EQ(refused.errorCode(), "149");
    // The client remembers the refused answer after the call; the repeated submissions below are
    // answered from it.
    EXPECT_EQ(member(plat::Any(client_->previousAnswer()), "_type"), "V4/Charge/ProcessPaymentAnswer");

    // One pass for each remaining code, PSP_113 and PSP_099, which both become MOB_008. The second
    // pass also proves that the first did not overwrite the remembered answer: it still yields the
    // refused one.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const CallResult repeated = pay(config);
        EXPECT_EQ(repeated.errorCode(), "MOB_008");
        EXPECT_EQ(repeated.error->errorMessage(), "Payment refused");
        // A repeated submission is shown as a refused payment, with the SDK's own text instead of
        // the server's "double submit".
        EXPECT_FALSE(repeated.error->isTechnicalError());
        ASSERT_TRUE(repeated.errorAnswer && repeated.errorAnswer->asDict());
        EXPECT_EQ(repeated.errorAnswer->asDict()->size(), 4u);
        const std::string text = member(repeated.errorAnswer, "qx-answer");
        // The hash verifies against the text it is handed with: both are the refused answer's.
        EXPECT_EQ(member(repeated.errorAnswer, "qx-hash"), sim_->sign(text));
        // Confirms that the text is the refused payment's answer and not the web-service error
        // that has just arrived.
        EXPECT_NE(text.find("\"UNPAID\""), std::string::npos);
    }
    EXPECT_TRUE(events().empty());
}

TEST_F(AnswerTest, RepeatedSubmissionWithoutUsablePreviousAnswer) {
    // There is no earlier answer to fall back on, so the caller gets an empty dictionary. The
    // answer is present but has no entries, which differs from having no answer at all.
    const CallResult first = answer({SimOutcome::webServiceError("PSP_099", "too many attempts")});
    EXPECT_EQ(first.errorCode(), "MOB_008");
    ASSERT_TRUE(first.errorAnswer);
    EXPECT_EQ(*first.errorAnswer, plat::Any(plat::Dict{}));

    // After a web-service error without hash, the previous answer object itself goes on.
    const std::string token = mintToken();
    sim_->script(token, {SimOutcome::webServiceError("PSP_002", "bad"), SimOutcome::webServiceError("PSP_113", "dup")});
    auto config = makeConfig(token);
    EXPECT_EQ(pay(config).errorCode(), "PSP_002");
    const CallResult second = pay(config);
    EXPECT_EQ(second.errorCode(), "MOB_008");
    // The remembered object holds no signed strings, so it is handed on as it is and its errorCode
    // can be read at the top level.
    EXPECT_EQ(member(second.errorAnswer, "errorCode"), "PSP_002");
}

// Clamps every transfer to a one-second idle limit so a stalled server times out quickly.
class ShortTimeoutTransport : public plat::HttpTransport {
public:
    // Wraps the real transport, so requests still reach the simulator and only their time limits
    // differ.
    explicit ShortTimeoutTransport(std::shared_ptr<plat::HttpTransport> inner) : inner_(std::move(inner)) {}
    plat::HttpResult perform(const plat::HttpRequest& request, const plat::TransferOptions& options) override {
        return inner_->perform(request, options);
    }
    // The request and the options are taken by value, so the shorter limits reach the inner
    // transport without changing the caller's own copies.
    void start(plat::HttpRequest request, plat::TransferOptions options, Completion done) override {
        request.timeout = 1;
        options.totalTimeout = 2;
        inner_->start(std::move(request), options, std::move(done));
    }

private:
    std::shared_ptr<plat::HttpTransport> inner_;
};

TEST_F(AnswerTest, StalledServerTimesOutWithoutRetry) {
    // Has to be installed before answer sends the payment; otherwise the stalled request would
    // wait for the normal, longer limit.
    testEnv_->env().http = std::make_shared<ShortTimeoutTransport>(trustingTransport());
    // Allows five tries, yet one request is expected. A payment that timed out may already have
    // been carried out by the server, so sending it again by itself could charge twice.
    const CallResult result = answer({SimOutcome::stall()}, 5);
    // Lets the simulator finish the request it holds back, once the client has given up on it.
    sim_->releaseStalls();
    EXPECT_EQ(result.errorCode(), "MOB_010");
    EXPECT_EQ(sim_->processPaymentRequests().size(), 1u);
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].message, "Server timeout error, check IPN");
}

TEST_F(AnswerTest, ErrorEventsCarryShopUrlAndMaskedAnswer) {
    // The unknown status "LOST" is what triggers a report. The card number appears twice, once as
    // a field of its own and once glued to letters inside a note, and neither may survive in the
    // event.
    const std::string body =
        "{\"answer\":{\"_type\":\"V4/Charge/ProcessPaymentAnswer\",\"clientAnswer\":{\"orderStatus\":\"LOST\","
        "\"pan\":\"4970100000000003\",\"note\":\"pan4970100000000003\"}}}";
    const CallResult result = answer({SimOutcome::raw(200, body)});
    EXPECT_EQ(result.errorCode(), "MOB_012");
    const auto all = events();
    ASSERT_EQ(all.size(), 1u);
    const auto& event = all[0];
    EXPECT_EQ(event.logger, "VemoPaymentSDK.VADClient");
    EXPECT_EQ(event.message, "Unknown Order Status");
    EXPECT_EQ(event.extras.at("shopName"), "Sim Shop");
    EXPECT_EQ(event.extras.at("serverUrl"), config_->serverUrl().absoluteString());
    EXPECT_EQ(event.extras.at("errorCode"), "MOB_012");
    // The event carries the answer in Base64, so it must be decoded before searching; a search in
    // the encoded text would find no number whether it was masked or not.
    const auto decoded = plat::base64Decode(event.extras.at("answer"));
    ASSERT_TRUE(decoded);
    const std::string text(decoded->begin(), decoded->end());
    EXPECT_EQ(text.find("4970100000000003"), std::string::npos) << text;
    // Masking takes out the card number and leaves the rest of the answer, so the report still
    // shows the status that caused it.
    EXPECT_NE(text.find("LOST"), std::string::npos);

    const CallResult empty = answer({SimOutcome::raw(200, "")});
    EXPECT_EQ(empty.errorCode(), "MOB_007");
    // An empty body is still reported, with an empty answer entry instead of a missing one; at()
    // would throw if the key were absent.
    EXPECT_EQ(events().back().extras.at("answer"), "");
}

// The reported answer is cut at 8 KiB before masking: wherever the cut falls in a card number
// written with line breaks, escaped in the reported JSON ("4970\n1000\n0000\n0014"), none of its
// groups reaches the event, also when the cut leaves half an escape ("…0000\").
TEST_F(AnswerTest, ReportedAnswerCutInsideACardNumberShowsNoneOfIt) {
    // In the body each break is the two characters backslash and n, so the written number is 16 +
    // 6 = 22 characters long and can be cut at 21 places inside it.
    const std::string number = "4970\\n1000\\n0000\\n0014";
    // Sends an answer whose note is padding followed by the number, and returns the decoded text
    // of the event it causes. Changing the padding shifts the number relative to the cut. The last
    // event is read because events add up over the calls.
    const auto reported = [&](size_t padding) {
        const std::string body =
            "{\"answer\":{\"_type\":\"V4/Charge/ProcessPaymentAnswer\",\"clientAnswer\":{\"orderStatus\":\"LOST\","
            "\"note\":\"" +
            std::string(padding, 'q') + number + "\"}}}";
        EXPECT_EQ(answer({SimOutcome::raw(200, body)}).errorCode(), "MOB_012");
        const auto decoded = plat::base64Decode(events().back().extras.at("answer"));
        return decoded ? std::string(decoded->begin(), decoded->end()) : std::string();
    };
    const std::string whole = reported(16);
    // The position of the first padding character gives the number of bytes in front of the note.
    // It is measured on the real report, so the arithmetic below does not depend on how the JSON
    // is laid out.
    const size_t before = whole.find('q');
    ASSERT_NE(before, std::string::npos) << whole;
    // An uncut number is recognized across the escaped line breaks; its first and last four digits
    // stay and the middle is replaced.
    EXPECT_NE(whole.find("4970<MASKED_SENSITIVE_DATA>0014"), std::string::npos) << whole;
    for (size_t kept = 1; kept < number.size(); ++kept) {
        // Chooses the padding so that exactly "kept" bytes of the number lie before the limit.
        // With kept = 5 the text ends in "4970\", the first group and half an escape. Such a
        // remainder is no longer a full card number, so it has to be removed by another rule than
        // the whole one.
        const std::string text = reported(VADClient::kMaxReportedAnswerBytes - before - kept);
        // The marker proves that the answer really was cut; without it the two searches below
        // could pass on a report that had not reached the limit.
        EXPECT_TRUE(text.ends_with(ErrorTracker::kCutMarker)) << kept;
        EXPECT_EQ(text.find("4970"), std::string::npos) << text.substr(text.size() - 64);
        EXPECT_EQ(text.find("1000"), std::string::npos) << text.substr(text.size() - 64);
    }
}

}  // namespace
}  // namespace vemo::clienttest
