/*
 * Sets up and tears down the surroundings of each payment-client test and turns the asynchronous
 * payment call into a blocking one. SetUp fills the environment first, then starts the error
 * tracker and the client; TearDown undoes this in an order that matters. In between, a test mints
 * a token from the simulator, wraps it in a configuration and hands that to pay, which waits for
 * the first callback and returns what arrived. The recording, reachability and device fakes are
 * shared between the environment and the fixture, so a test can change or read them while the
 * client runs.
 */
#include "tests/client/ClientFixture.h"

#include "platform/dispatch/ThreadQueueFactory.h"
#include "platform/foundation/LocaleSettings.h"
#include "sdk/Util/ErrorTracker.h"

#include <chrono>
#include <fstream>
#include <future>
#include <sstream>

namespace vemo::clienttest {

namespace {

// A file that cannot be opened gives an empty string, not an exception.
std::string readFixture(const std::string& name) {
    std::ifstream in(std::string(VEMO_TEST_FIXTURES_DIR) + "/client/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

void ClientFixture::SetUp() {
    testEnv_ = std::make_unique<plat::TestEnv>();
    plat::Env& env = testEnv_->env();
    env.queues = std::make_shared<plat::ThreadQueueFactory>();
    env.sdkBundleDir = std::string(VEMO_TEST_FIXTURES_DIR) + "/client/VemoPaymentSDK.bundle";
    env.locale =
        std::make_shared<plat::LocaleSettings>(std::vector<std::string>{"fr-FR", "en-US"}, "fr_FR", "Europe/Paris");
    reporting_ = std::make_shared<plat::RecordingErrorReportingFactory>();
    env.errorReporting = reporting_;
    reachability_ = std::make_shared<plat::FakeReachability>();
    env.reachability = reachability_;
    device_ = std::make_shared<plat::FakeDeviceInfo>();
    device_->setMachine("iPhone10,3");
    device_->setSystemName("iOS");
    device_->setSystemVersion("13.3.1");
    env.device = device_;
    // The simulator has to exist before the next line, because trustingTransport dereferences sim_
    // to install its trust.
    sim_ = std::make_unique<sim::PaymentServerSimulator>();
    env.http = trustingTransport();
    ErrorTracker::initErrorTracker("69876357:testpublickey_DEMOPUBLICKEY95me92597fd28tGD4r5");
    client_ = VADClient::create();
}

void ClientFixture::TearDown() {
    client_.reset();
    // GoogleTest runs TearDown even when SetUp failed, so sim_ can still be null here.
    if (sim_) sim_->stop();
    // The transport joins its workers when the environment lets it go.
    testEnv_.reset();
    // Destroyed after the environment, so the simulator object outlives the transport that was
    // connected to it.
    sim_.reset();
}

std::shared_ptr<plat::CurlHttpTransport> ClientFixture::trustingTransport() const {
    auto transport = std::make_shared<plat::CurlHttpTransport>();
    sim_->trustIn(*transport);
    return transport;
}

plat::Ref<VADConfig> ClientFixture::makeConfig(const std::string& formToken, const std::string& apiVersion) {
    return std::make_shared<VADConfig>("69876357:testpublickey_DEMOPUBLICKEY95me92597fd28tGD4r5", apiVersion, formToken,
                                       "Sim Shop", PaymentMode::test, false);
}

std::string ClientFixture::mintToken() { return sim_->mintFormToken(readFixture("dna.json")); }

plat::Ref<Payment> ClientFixture::makePayment() {
    auto payment = std::make_shared<Payment>();
    payment->paymentInfoDict = {{"brand", "VISA"},       {"pan", "4970100000000003"}, {"expiryDate", "12/2030"},
                                {"securityCode", "123"}, {"installmentNumber", "-1"}, {"cardHolderName", ""}};
    return payment;
}

CallResult ClientFixture::pay(const plat::Ref<VADConfig>& config, int retryNumber, plat::Ref<Payment> payment) {
    if (!payment) payment = makePayment();
    // The state is shared with the callbacks rather than kept on the stack: after a timed-out wait
    // this function returns, and a late callback must still find live objects to write to.
    auto result = std::make_shared<CallResult>();
    auto mutex = std::make_shared<std::mutex>();
    auto done = std::make_shared<std::promise<void>>();
    auto inside = std::make_shared<bool>(true);
    const auto finish = [result, mutex, done, inside](const std::function<void(CallResult&)>& fill) {
        std::lock_guard lock(*mutex);
        fill(*result);
        // The count is tested after fill has raised it, so just the first callback records its
        // thread and releases the waiter. A second one still raises its counter, but must not
        // reach set_value, which throws when called twice.
        if (result->totalCalls() == 1) {
            result->callbackThread = std::this_thread::get_id();
            result->calledBackInsideCall = *inside;
            done->set_value();
        }
    };
    client_->processPaymentRequest(
        retryNumber, payment, config,
        [finish](const std::optional<plat::Any>& value) {
            finish([&](CallResult& r) {
                ++r.successCalls;
                r.success = value;
            });
        },
        [finish](const VemoError& error, const std::optional<plat::Any>& answer) {
            finish([&](CallResult& r) {
                ++r.errorCalls;
                r.error = error;
                r.errorAnswer = answer;
            });
        },
        [finish](const plat::Dict& answer) {
            finish([&](CallResult& r) {
                ++r.authenticationCalls;
                r.authentication = answer;
            });
        });
    {
        // The flag tells time, not thread: a callback on a worker thread that gets the lock before
        // this block also records true.
        std::lock_guard lock(*mutex);
        *inside = false;
    }
    auto future = done->get_future();
    // A timeout is recorded as a failure without stopping the function, so the caller then gets a
    // result whose counters may all be zero.
    EXPECT_EQ(future.wait_for(std::chrono::seconds(60)), std::future_status::ready) << "no callback";
    // A further callback may be writing while the result is copied, hence the lock.
    std::lock_guard lock(*mutex);
    return *result;
}

std::vector<plat::ErrorEvent> ClientFixture::events() const {
    auto client = reporting_->lastClient();
    return client ? client->events() : std::vector<plat::ErrorEvent>{};
}

}  // namespace vemo::clienttest
