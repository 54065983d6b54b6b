/*
 * Gives each generator test a fresh environment, error tracker, DNA and configuration, and drops
 * the environment afterwards. The generators made here share one recording screen and one record
 * of outcomes, so a test drives a generator and then reads both. They are handed config_ as it is
 * at that moment, so a test that needs another configuration must replace it before making its
 * generator.
 */
#include "tests/generator/GeneratorFixture.h"

#include "platform/dispatch/MainQueue.h"
#include "sdk/Manager/DNA/DNAParser.h"
#include "sdk/Util/ErrorTracker.h"

#include <fstream>
#include <sstream>

namespace vemo::gentest {

std::string readGeneratorFixture(const std::string& name) {
    // A file that cannot be opened gives an empty text, not an error.
    std::ifstream in(std::string(VEMO_TEST_FIXTURES_DIR) + "/generator/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void GeneratorFixture::SetUp() {
    plat::TestEnv::Options options;
    options.sdkBundleDir = bundleDirectory();
    env_ = std::make_unique<plat::TestEnv>(options);
    // Has to follow the new environment, because events() reads from that environment's error
    // reporting.
    ErrorTracker::initErrorTracker(kPublicKey);
    dna_ = DNAParser::parserDNA(readGeneratorFixture("dna.json"));
    config_ = makeConfig();
}

void GeneratorFixture::TearDown() { env_.reset(); }

plat::Ref<VADConfig> GeneratorFixture::makeConfig(const std::string& formToken) {
    return std::make_shared<VADConfig>(kPublicKey, "V4", formToken, "Sim Shop", PaymentMode::test, false);
}

PaymentFormGenerator::SuccessCompletion GeneratorFixture::successCompletion() {
    // The completion holds the record itself and not the fixture, so a late call still has
    // somewhere to write.
    auto outcomes = outcomes_;
    return [outcomes](const VemoResponse& response) {
        std::lock_guard lock(outcomes->mutex);
        outcomes->successes.push_back(response.getResponseDataString());
        outcomes->successOnMain.push_back(plat::MainQueue::isMainThread());
    };
}

PaymentFormGenerator::ErrorCompletion GeneratorFixture::errorCompletion() {
    auto outcomes = outcomes_;
    return [outcomes](const VemoError& error, const std::optional<VemoResponse>& response) {
        std::lock_guard lock(outcomes->mutex);
        outcomes->errors.push_back({error, response, plat::MainQueue::isMainThread()});
    };
}

plat::Ref<PaymentFormCardGenerator> GeneratorFixture::makeCardGenerator() {
    auto screen = screen_;
    return PaymentFormCardGenerator::create(dna_, config_, successCompletion(), errorCompletion(),
                                            [screen] { return screen; });
}

plat::Ref<PaymentFormTokenGenerator> GeneratorFixture::makeTokenGenerator(plat::Ref<Token> token) {
    auto screen = screen_;
    return PaymentFormTokenGenerator::create(std::move(token), dna_, config_, successCompletion(), errorCompletion(),
                                             [screen] { return screen; });
}

std::vector<plat::ErrorEvent> GeneratorFixture::events() const {
    // Without a client there is nothing to report, so the list is empty.
    auto client = env_->errorReporting().lastClient();
    return client ? client->events() : std::vector<plat::ErrorEvent>{};
}

}  // namespace vemo::gentest
