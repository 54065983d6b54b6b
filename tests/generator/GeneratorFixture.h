#pragma once
// Fixture of the generator tests: a fresh fake environment over the generator test bundle (3-D
// Secure page, the library's string tables), the test DNA, a server configuration, a recording
// screen, and the two completions recorded with the thread they ran on.

#include "platform/testing/TestEnv.h"
#include "sdk/Client/Core/VADConfig.h"
#include "sdk/Engine/PaymentForm/Generator/PaymentFormCardGenerator.h"
#include "sdk/Engine/PaymentForm/Generator/PaymentFormTokenGenerator.h"
#include "sdk/Model/DNA/DNA.h"
#include "tests/generator/FakeFormScreen.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vemo::gentest {

inline const std::string kPublicKey = "69876357:testpublickey_DEMOPUBLICKEY95me92597fd28tGD4r5";
inline const std::string kGeneratorBundle = std::string(VEMO_TEST_FIXTURES_DIR) + "/generator/VemoPaymentSDK.bundle";

std::string readGeneratorFixture(const std::string& name);

// What reached the app.
struct Outcomes {
    struct ErrorCall {
        VemoError error;
        std::optional<VemoResponse> response;
        bool onMain = false;
    };
    mutable std::mutex mutex;
    std::vector<std::string> successes;  // response texts
    std::vector<bool> successOnMain;
    std::vector<ErrorCall> errors;

    size_t total() const {
        std::lock_guard lock(mutex);
        return successes.size() + errors.size();
    }
};

class GeneratorFixture : public ::testing::Test {
protected:
    void SetUp() override;
    virtual std::string bundleDirectory() const { return kGeneratorBundle; }
    void TearDown() override;

    // A configuration whose formToken names the platform "T1" of the test bundle.
    plat::Ref<VADConfig> makeConfig(const std::string& formToken = "T1generator-test-token");
    plat::Ref<PaymentFormCardGenerator> makeCardGenerator();
    plat::Ref<PaymentFormTokenGenerator> makeTokenGenerator(plat::Ref<Token> token);
    PaymentFormGenerator::SuccessCompletion successCompletion();
    PaymentFormGenerator::ErrorCompletion errorCompletion();
    std::vector<plat::ErrorEvent> events() const;
    std::optional<BrandEntry> brand(const std::string& name) const { return BrandEntry{0, name, ""}; }

    std::unique_ptr<plat::TestEnv> env_;
    plat::Ref<DNA> dna_;
    plat::Ref<VADConfig> config_;
    plat::Ref<FakeFormScreen> screen_ = FakeFormScreen::make();
    std::shared_ptr<Outcomes> outcomes_ = std::make_shared<Outcomes>();
};

}  // namespace vemo::gentest
