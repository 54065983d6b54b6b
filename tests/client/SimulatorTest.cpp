// The simulator's own endpoints: createPayment, static files, unknown formTokens.
#include "platform/foundation/Base64.h"
#include "platform/foundation/Json.h"
#include "platform/net/HttpSession.h"
#include "sdk/Manager/DNA/DNAGenerator.h"
#include "tests/client/ClientFixture.h"

#include <fstream>
#include <sstream>

namespace vemo::clienttest {
namespace {

class SimulatorTest : public ClientFixture {};

// Posts a payment description over HTTPS, takes the returned token apart, then pays with it. This
// shows that a token from the endpoint works like one minted directly by the simulator.
TEST_F(SimulatorTest, CreatePaymentMintsADecodableFormTokenThatPays) {
    std::ifstream in(std::string(VEMO_TEST_FIXTURES_DIR) + "/client/dna.json");
    std::stringstream dna;
    dna << in.rdbuf();
    auto url = plat::Url::parse(sim_->domain() + "/api-payment/V4/Charge/CreatePayment");
    ASSERT_TRUE(url);
    plat::HttpRequest request(*url);
    request.method = "POST";
    const std::string text = dna.str();
    request.body = plat::Bytes(text.begin(), text.end());
    const plat::HttpResult result = trustingTransport()->perform(request, {});
    ASSERT_TRUE(result.body && result.response) << (result.error ? result.error->description() : "");
    EXPECT_EQ(result.response->status, 200);

    const auto answer = plat::parseJson(*result.body);
    ASSERT_TRUE(answer && answer->find("answer") && answer->find("answer")->find("formToken"));
    const std::string token = answer->find("answer")->find("formToken")->asString().value_or("");
    // The slicing below takes 27 characters off the front and 4 off the end, so a token longer
    // than 31 has at least one payload character and substr cannot throw.
    ASSERT_GT(token.size(), 31u);
    EXPECT_EQ(token.substr(0, 2), "T1");
    // The checksum covers everything but the last four characters. Its two characters come right
    // after that part; the final two are not checked here.
    const std::string covered = token.substr(0, token.size() - 4);
    EXPECT_EQ(token.substr(token.size() - 4, 2), DNAGenerator::crc8(covered));
    const auto payload = plat::base64Decode(covered.substr(27));
    ASSERT_TRUE(payload);
    // The payload must hold the posted description byte for byte, not a reformatted copy of the
    // JSON.
    EXPECT_EQ(std::string(payload->begin(), payload->end()), text);
    EXPECT_EQ(pay(makeConfig(token)).successCalls, 1);
}

// Each case edits the fixture's description, mints a token from it, scripts one outcome and checks
// that the signed answer repeats the amount, currency, order and card of that very payment.
TEST_F(SimulatorTest, TheSignedAnswerNamesThePaymentItAnswers) {
    struct Case {
        const char* name;
        const char* amount;  // the description's members, spliced into the fixture
        const char* currency;
        // With nullptr the fixture is left as it is, so that case relies on dna.json holding no
        // orderId text of its own.
        const char* orderId;  // nullptr: none
        sim::SimOutcome outcome;
        const char* pan;
        // Expected in the signed client answer.
        const char* maskedPan;
        const char* brand;  // nullptr: none named
        const char* status;
    };
    // The masked number keeps the first six and last four digits, with an X for each one between:
    // 1234567890123 has 13 digits, so three are hidden and it becomes 123456XXX0123.
    const Case cases[] = {
        {"paid", "1990", "EUR", "order-1", sim::SimOutcome::paid(), "4970100000000003", "497010XXXXXX0003", "CB",
         "PAID"},
        {"another payment", "250000", "JPY", "order-2", sim::SimOutcome::paid(), "5100010000000114", "510001XXXXXX0114",
         "MASTERCARD", "PAID"},
        {"no order, unknown range", "1", "USD", nullptr, sim::SimOutcome::paid("RUNNING"), "1234567890123",
         "123456XXX0123", nullptr, "RUNNING"},
        {"refused", "700", "EUR", "order-3", sim::SimOutcome::refused("ACQ_001", "payment refused"), "375000000000007",
         "375000XXXXX0007", "AMEX", "UNPAID"},
    };
    std::ifstream in(std::string(VEMO_TEST_FIXTURES_DIR) + "/client/dna.json");
    std::stringstream fixture;
    fixture << in.rdbuf();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Parsed afresh for each case, so an orderId set by one case cannot leak into the next.
        auto dna = *plat::parseJson(fixture.str());
        (*dna.asDict())["amount"] = plat::Any(static_cast<unsigned long long>(std::stoull(c.amount)));
        (*dna.asDict())["currency"] = plat::Any(std::string(c.currency));
        if (c.orderId) (*dna.asDict())["orderId"] = plat::Any(std::string(c.orderId));
        const std::string token = sim_->mintFormToken(*plat::writeJsonString(dna));
        sim_->script(token, {c.outcome});
        auto payment = makePayment();
        payment->paymentInfoDict["pan"] = c.pan;
        // A single attempt matches the single scripted outcome.
        const CallResult result = pay(makeConfig(token), 1, payment);

        // The signed text comes with a success, or with the refusal's answer.
        std::optional<plat::Any> signedAnswer;
        // A success carries the client answer as JSON text under qx-answer, which has to be
        // parsed. A refusal carries it as an object already, so it is taken directly.
        if (result.success) {
            signedAnswer = plat::parseJson(result.success->find("qx-answer")->asString().value_or(""));
        } else if (result.errorAnswer && result.errorAnswer->find("clientAnswer")) {
            signedAnswer = *result.errorAnswer->find("clientAnswer");
        }
        ASSERT_TRUE(signedAnswer) << result.errorCode();
        const plat::Any& order = *signedAnswer->find("orderDetails");
        // The orderId member is expected even without an order: find's result is dereferenced, and
        // asString then gives no value.
        EXPECT_EQ(order.find("orderId")->asString(), c.orderId ? std::optional<std::string>(c.orderId) : std::nullopt);
        EXPECT_EQ(order.find("orderCurrency")->asString(), c.currency);
        EXPECT_EQ(signedAnswer->find("orderStatus")->asString(), c.status);
        const plat::Any& transaction = signedAnswer->find("transactions")->asArray()->front();
        EXPECT_EQ(transaction.find("amount")->asUInt(), std::stoull(c.amount));
        EXPECT_EQ(transaction.find("currency")->asString(), c.currency);
        EXPECT_EQ(transaction.find("status")->asString(), c.status);
        const plat::Any& card = *transaction.find("transactionDetails")->find("cardDetails");
        EXPECT_EQ(card.find("pan")->asString(), c.maskedPan);
        // Unlike orderId, the brand may be missing altogether, so the pointer is tested before
        // use. A missing brand and one that is not text both compare equal to a case that names
        // none.
        const plat::Any* brand = card.find("effectiveBrand");
        EXPECT_EQ(brand ? brand->asString() : std::nullopt,
                  c.brand ? std::optional<std::string>(c.brand) : std::nullopt);
        // Searches the whole written answer, so the full card number may not turn up in any other
        // member either.
        EXPECT_EQ(plat::writeJsonString(*signedAnswer)->find(c.pan), std::string::npos);
    }
}

TEST_F(SimulatorTest, UnknownFormTokenIsAWebServiceError) {
    const CallResult result = pay(makeConfig("T1-never-minted-formToken"));
    EXPECT_EQ(result.errorCode(), "PSP_001");
    // A minted token's serial number with another payload is no minted token either.
    std::string forged = mintToken();
    // Counted from the end, this character lies before the four-character tail and so inside the
    // payload. Switching between A and B guarantees a real change whatever was there, while the
    // front of the token stays as minted.
    forged[forged.size() - 10] = forged[forged.size() - 10] == 'A' ? 'B' : 'A';
    EXPECT_EQ(pay(makeConfig(forged)).errorCode(), "PSP_001");
    // Scripting a token that was not minted throws, so a mistyped token in a test fails at once
    // instead of leaving its script unused.
    EXPECT_THROW(sim_->script(forged, {sim::SimOutcome::paid()}), std::invalid_argument);
}

// Builds its own simulator because the static directory is an option given at construction. The
// transport must be told to trust it before the first HTTPS request.
TEST(SimulatorStatic, ServesFilesBelowItsDirectoryOnly) {
    plat::TestEnv env;
    sim::PaymentServerSimulator::Options options;
    options.staticDirectory = std::string(VEMO_TEST_FIXTURES_DIR) + "/client";
    sim::PaymentServerSimulator simulator(options);
    auto transport = std::make_shared<plat::CurlHttpTransport>();
    simulator.trustIn(*transport);
    const auto get = [&](const std::string& path) {
        plat::HttpRequest request(*plat::Url::parse(simulator.domain() + path));
        return transport->perform(request, {});
    };
    const auto served = get("/static/dna.json");
    ASSERT_TRUE(served.response && served.body);
    EXPECT_EQ(served.response->status, 200);
    EXPECT_TRUE(plat::parseJson(*served.body));
    // The slashes are percent-encoded so that the dot segments reach the server instead of being
    // collapsed by the client. Decoded, the path climbs two directories above the served one, and
    // the answer must be 404.
    const auto outside = get("/static/..%2F..%2FCMakeLists.txt");
    ASSERT_TRUE(outside.response);
    EXPECT_EQ(outside.response->status, 404);
    // The request answered with 404 is recorded as well as the one that was served.
    EXPECT_EQ(simulator.requests().size(), 2u);
    simulator.clearRequests();
    EXPECT_TRUE(simulator.requests().empty());
    get("/static/dna.json");
    // Recording goes on after a clear, and the count starts again from zero.
    EXPECT_EQ(simulator.requests().size(), 1u);
}

}  // namespace
}  // namespace vemo::clienttest
