// Pay tap to request bytes: from the form generator's pay action to the moment the payment request
// is handed to the HTTP transport (cleaning, browser data, request body, session), against the
// payment-server simulator on loopback HTTPS. Connection set-up and the answer are not timed.
//   cmake -DCMAKE_BUILD_TYPE=Release -DVEMO_BUILD_BENCH=ON ... && bench/bench_pay_request
#include "platform/dispatch/MainLoop.h"
#include "platform/dispatch/ThreadQueueFactory.h"
#include "platform/net/CurlHttpTransport.h"
#include "platform/testing/TestEnv.h"
#include "sdk/Client/Core/VADConfig.h"
#include "sdk/Engine/PaymentForm/Generator/PaymentFormCardGenerator.h"
#include "sdk/Manager/DNA/DNAParser.h"
#include "tools/sim/PaymentServerSimulator.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>

namespace {

using Clock = std::chrono::steady_clock;

// Notes when a request reaches the transport, then hands it on.
class StampingTransport : public plat::HttpTransport {
public:
    explicit StampingTransport(std::shared_ptr<plat::HttpTransport> inner) : inner_(std::move(inner)) {}

    plat::HttpResult perform(const plat::HttpRequest& request, const plat::TransferOptions& options) override {
        // Stamped before forwarding: the inner call returns with the result of the whole exchange,
        // so a later stamp would count the network and the server in the measured span.
        stamp();
        return inner_->perform(request, options);
    }
    void start(plat::HttpRequest request, plat::TransferOptions options, Completion done) override {
        stamp();
        inner_->start(std::move(request), std::move(options), std::move(done));
    }

    // Blocks with no time limit until a request has been stamped, then uses that stamp up so that
    // the next iteration waits for its own. A request handed over before this call is not missed:
    // the flag is already set and the wait returns at once. Two requests before one call leave the
    // later time.
    Clock::time_point waitForStamp() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return stamped_; });
        stamped_ = false;
        return at_;
    }

private:
    void stamp() {
        // The clock is read before the lock is taken, so a wait for the mutex does not add to the
        // measured time.
        const auto now = Clock::now();
        std::lock_guard lock(mutex_);
        at_ = now;
        stamped_ = true;
        changed_.notify_all();
    }

    std::shared_ptr<plat::HttpTransport> inner_;
    std::mutex mutex_;
    std::condition_variable changed_;
    // Guarded by mutex_ together with at_, which holds a time to report while this is true. As the
    // wait's condition it also covers spurious wake-ups.
    bool stamped_ = false;
    Clock::time_point at_;
};

// A form screen that keeps the payment data and a render list of always-valid fields and does
// nothing else.
class QuietScreen : public vemo::PaymentFormScreen {
public:
    // The same object that paymentData() hands out, so what the benchmark writes here is what a
    // caller of that method reads.
    plat::Ref<vemo::Payment> data = std::make_shared<vemo::Payment>();
    std::vector<plat::Ref<vemo::Field>> fields;

    plat::Ref<plat::ui::ViewController> viewController() override { return nullptr; }
    void setDelegate(plat::Weak<vemo::PaymentFormScreenDelegate>) override {}
    void setHeader(const Header&) override {}
    plat::Ref<vemo::Payment> paymentData() override { return data; }
    void setPanRender(const PanRendererSetup&) override {}
    void setTokenPanRender(const TokenPanRendererSetup&) override {}
    bool hasPanRender() override { return true; }
    void setPanForceBrandList(const std::vector<std::string>&) override {}
    void typeInPanRender(const std::string&) override {}
    void executePanAutoValidation() override {}
    void loadViewHidingTestCardButton() override {}
    void updateRenderList(const std::vector<vemo::RenderListPlan::Entry>& plan, const std::string&,
                          const std::string&) override {
        // Each plan replaces the one before; without the clear, fields of earlier plans would stay
        // in what renderedFields() returns.
        fields.clear();
        for (const auto& entry : plan) fields.push_back(entry.field);
    }
    std::vector<plat::Ref<vemo::Field>> renderedFields() override { return fields; }
    bool isRendererValid(size_t) override { return true; }
    void setRendererError(size_t) override {}
    bool isPaymentWithPANOnly() override { return false; }
    void setIsPaymentWithPANOnly(bool) override {}
    bool isInAutoFillForTestMode() override { return false; }
    void setIsInAutoFillForTestMode(bool) override {}
    void enablePaymentCapability() override {}
    void disablePaymentCapability(bool) override {}
    void setFocusInRender(int) override {}
    void setFocusForFirstEmpty() override {}
    void setFocusForFirstInvalid() override {}
    void showLoadingView() override {}
    void hideLoadingView() override {}
    void showMessageView(const std::string&) override {}
    void cleanUIElements() override {}
    void dismissPaymentFormView() override {}
    void cleanPaymentFormReference() override {}
    void loadAuthWebViewContent(const std::string&) override {}
    void setAuthWebViewVisible(bool, std::optional<double>, std::optional<double>) override {}
    std::string userAgent() override { return "Bench/1.0"; }
    std::optional<plat::ui::Size> mainContainerSize() override { return plat::ui::Size{375, 600}; }
    void presentTestCardForm(const std::vector<plat::Ref<vemo::TestBrand>>&) override {}
};

// Set once the payment has an outcome.
class Completion {
public:
    // May be called more than once. The flag is never reset, so an object serves one payment and
    // the loop below makes a new one each time.
    void signal() {
        std::lock_guard lock(mutex_);
        done_ = true;
        changed_.notify_all();
    }
    // True as soon as the payment has ended, also when it ended before the call; false if the
    // limit passes first. The short limit lets the calling thread return to its main loop between
    // waits.
    bool waitFor(std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [&] { return done_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool done_ = false;
};

// Reads the file whole; one that cannot be opened gives an empty string, not an error.
std::string fixture(const std::string& name) {
    std::ifstream in(std::string(VEMO_TEST_FIXTURES_DIR) + "/generator/" + name);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The environment, simulator, transport and configuration are set up once before the loop and
// shared by its payments; the generator, screen and completion are new for each.
void payTapToRequestBytes(benchmark::State& state) {
    plat::TestEnv::Options options;
    options.sdkBundleDir = std::string(VEMO_TEST_FIXTURES_DIR) + "/generator/VemoPaymentSDK.bundle";
    plat::TestEnv env(options);
    // The benchmark's thread blocks in waitForStamp() without draining the main loop, so the
    // request has to reach the transport within the pay call itself or from another thread.
    env.env().queues = std::make_shared<plat::ThreadQueueFactory>();
    vemo::sim::PaymentServerSimulator simulator;
    auto curl = std::make_shared<plat::CurlHttpTransport>();
    simulator.trustIn(*curl);
    auto transport = std::make_shared<StampingTransport>(curl);
    env.env().http = transport;
    const std::string dnaText = fixture("dna.json");
    auto dna = vemo::DNAParser::parserDNA(dnaText);
    auto config =
        std::make_shared<vemo::VADConfig>("69876357:testpublickey_DEMOPUBLICKEY95me92597fd28tGD4r5", "V4",
                                          simulator.mintFormToken(dnaText), "Sim Shop", vemo::PaymentMode::test, false);

    for (auto _ : state) {
        // The callbacks hold this by shared pointer, so it stays alive for as long as either of
        // them does.
        auto done = std::make_shared<Completion>();
        auto screen = std::make_shared<QuietScreen>();
        auto generator = vemo::PaymentFormCardGenerator::create(
            dna, config, [done](const vemo::VemoResponse&) { done->signal(); },
            [done](const vemo::VemoError&, const std::optional<vemo::VemoResponse>&) { done->signal(); },
            [screen] { return screen; });
        generator->generate();
        generator->didBrandIdentificationSuccess(vemo::BrandEntry{0, "VISA", ""});
        // Stands in for typing into the fields. The assignment replaces the whole dictionary, so
        // it comes after the generator's set-up calls and before the clock starts.
        screen->data->paymentInfoDict = {{"pan", "4970100000000003"}, {"brand", "VISA"},
                                         {"expiryDate", "12/2030"},   {"securityCode", "123"},
                                         {"cardHolderName", "Jean"},  {"installmentNumber", "3"}};

        const auto tapped = Clock::now();
        generator->didExecutePaymentSelected();
        const auto handed = transport->waitForStamp();
        // Manual time is given in seconds: a hand-over 250 microseconds after the tap is passed as
        // 0.00025 and reported as 250 us. The time is the transport's stamp, not the moment this
        // thread woke up.
        state.SetIterationTime(std::chrono::duration<double>(handed - tapped).count());

        // The answer comes on the client's queue (an error would come through the main queue).
        while (!done->waitFor(std::chrono::milliseconds(5))) plat::MainLoop::drain();
        // Runs what is still queued for the main loop once the outcome is in, so that it does not
        // fall into the next iteration's span.
        plat::MainLoop::drain();
        simulator.clearRequests();  // outside the measured span; the run keeps no log
    }
    simulator.stop();
}

// UseManualTime makes the times set in the loop count instead of the loop's own duration, so a run
// takes longer than its reported times add up to: the wait for each answer is left out. Each of
// the five repetitions runs the function again, set-up included, and just the aggregates such as
// mean and median are printed.
BENCHMARK(payTapToRequestBytes)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace
