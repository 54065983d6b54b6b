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
    ASSERT_GT(token.size(), 31u);
    EXPECT_EQ(token.substr(0, 2), "T1");
    const std::string covered = token.substr(0, token.size() - 4);
    EXPECT_EQ(token.substr(token.size() - 4, 2), DNAGenerator::crc8(covered));
    const auto payload = plat::base64Decode(covered.substr(27));
    ASSERT_TRUE(payload);
    EXPECT_EQ(std::string(payload->begin(), payload->end()), text);
    EXPECT_EQ(pay(makeConfig(token)).successCalls, 1);
}

TEST_F(SimulatorTest, UnknownFormTokenIsAWebServiceError) {
    const CallResult result = pay(makeConfig("T1-never-minted-formToken"));
    EXPECT_EQ(result.errorCode(), "PSP_001");
}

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
    const auto outside = get("/static/..%2F..%2FCMakeLists.txt");
    ASSERT_TRUE(outside.response);
    EXPECT_EQ(outside.response->status, 404);
    EXPECT_EQ(simulator.requests().size(), 2u);
}

}  // namespace
}  // namespace vemo::clienttest
