#pragma once
// Fixture of the payment-client tests: a fresh test environment (worker-thread queues, recorded
// error reporting, settable reachability and device, French user language, the test SDK bundle
// of tests/fixtures/client) and a payment-server simulator on loopback HTTPS, reached through the
// real libcurl transport that trusts the simulator's authority and sends the deployment host name
// to the simulator's port.

#include "platform/net/CurlHttpTransport.h"
#include "platform/net/DeviceInfo.h"
#include "platform/net/Reachability.h"
#include "platform/testing/FakeDeviceInfo.h"
#include "platform/testing/FakeReachability.h"
#include "platform/testing/RecordingErrorReporting.h"
#include "platform/testing/TestEnv.h"
#include "sdk/Client/Core/VADConfig.h"
#include "sdk/Client/VADClient.h"
#include "tools/sim/AccessControlServer.h"
#include "tools/sim/PaymentServerSimulator.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace vemo::clienttest {

// What the three callbacks of one payment call received.
struct CallResult {
    int successCalls = 0;
    int errorCalls = 0;
    int authenticationCalls = 0;
    std::optional<plat::Any> success;
    std::optional<VemoError> error;
    std::optional<plat::Any> errorAnswer;
    std::optional<plat::Dict> authentication;
    std::thread::id callbackThread;
    // Whether the first callback ran before processPaymentRequest returned.
    bool calledBackInsideCall = false;

    int totalCalls() const { return successCalls + errorCalls + authenticationCalls; }
    std::string errorCode() const { return error ? error->errorCode() : std::string("<none>"); }
};

class ClientFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A configuration for a formToken of the given platform; throws like VADConfig.
    plat::Ref<VADConfig> makeConfig(const std::string& formToken, const std::string& apiVersion = "V4");
    // A formToken minted by the simulator (platform "T1").
    std::string mintToken();
    plat::Ref<Payment> makePayment();

    // Runs one processPaymentRequest and waits (without a time limit of its own beyond 60 s) for
    // its first callback.
    CallResult pay(const plat::Ref<VADConfig>& config, int retryNumber = VADClient::kDefaultMaxRetry,
                   plat::Ref<Payment> payment = nullptr);

    std::vector<plat::ErrorEvent> events() const;
    // The transport with the simulator's authority trusted and the host mapped.
    std::shared_ptr<plat::CurlHttpTransport> trustingTransport() const;

    std::unique_ptr<plat::TestEnv> testEnv_;
    std::shared_ptr<plat::RecordingErrorReportingFactory> reporting_;
    std::shared_ptr<plat::FakeReachability> reachability_;
    std::shared_ptr<plat::FakeDeviceInfo> device_;
    std::unique_ptr<sim::PaymentServerSimulator> sim_;
    plat::Ref<VADClient> client_;
};

}  // namespace vemo::clienttest
