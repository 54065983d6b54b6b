// The entry class as a host calls it.
//  - processToCardForm: `Vemo::process` with a createPayment answer until the card form is on
//    screen with its card-number field (answer decoded, server configuration, screen built and
//    laid out); the form is closed again untimed.
//  - wholePayment: one payment against the payment-server simulator on loopback HTTPS, from
//    `process` to the success callback with the form gone; the user's typing is not timed (it runs
//    on the virtual clock, the pauses take no time), the network and the library's threads are
//    real.
//   cmake -DCMAKE_BUILD_TYPE=Release -DVEMO_BUILD_BENCH=ON ... && bench/bench_entry_payment
#include <vemo/Vemo.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/dispatch/MainLoop.h"
#include "platform/dispatch/NotificationCenter.h"
#include "platform/dispatch/ThreadQueueFactory.h"
#include "platform/testing/Driver.h"
#include "platform/testing/ProcessState.h"
#include "platform/testing/TestEnv.h"
#include "platform/ui/Button.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "sdk/Engine/PaymentForm/PaymentFormViewController.h"
#include "sdk/View/LibraryNibs.h"
#include "sdk/ViewController.h"
#include "tests/support/AllowListTransport.h"
#include "tests/support/FormTokenBuilder.h"
#include "tests/support/PaymentPlayer.h"
#include "tools/sim/PaymentServerSimulator.h"

namespace {

const char* const kKey = "69876357:testpublickey_DEMOPUBLICKEY95me92597fd28tGD4r5";

std::string dnaFixture(const std::string& name) {
    std::ifstream in(std::string(VEMO_TEST_FIXTURES_DIR) + "/dna/" + name);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The app: a key window with its own root screen, the two callbacks counted.
class Host {
public:
    explicit Host(plat::TestEnv& env) : env_(env) {
        plat::testing::resetProcessState();
        plat::NotificationCenter::defaultCenter().removeAll();
        vemo::registerLibraryNibs();
        window_ = plat::ui::Window::make();
        window_->makeKeyAndVisible();
        app_ = std::make_shared<plat::ui::ViewController>();
        window_->setRootViewController(app_);
        vemo::Vemo::initialize(kKey);
    }
    ~Host() {
        env_.drain();
        plat::testing::resetProcessState();
        plat::NotificationCenter::defaultCenter().removeAll();
    }

    void process(const std::string& answer) {
        vemo::Vemo::process(
            vemo::presenting(app_), answer,
            [this](const vemo::VemoResponse&) {
                std::lock_guard lock(mutex_);
                ++outcomes_;
            },
            [this](const vemo::VemoError&, const std::optional<vemo::VemoResponse>&) {
                std::lock_guard lock(mutex_);
                ++outcomes_;
            });
    }
    size_t outcomes() {
        std::lock_guard lock(mutex_);
        return outcomes_;
    }
    vemo::PaymentFormViewController* form() const {
        return dynamic_cast<vemo::PaymentFormViewController*>(app_->presentedViewController());
    }
    // Runs the main loop until `done` (the library's threads may still be working). Spins instead of
    // sleeping between turns, so the wait adds nothing to the time measured.
    template <class Done> void runUntil(Done done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            if (env_.drain() == 0) std::this_thread::yield();
            if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("no progress in 30 s");
        }
    }
    // Closes the open form as the user would and waits for the cancellation callback.
    void closeForm(plat::Driver& driver) {
        const size_t before = outcomes();
        if (auto quit = form() ? form()->btnQuitPaymentView() : nullptr) driver.tap(*quit);
        runUntil([&] { return outcomes() > before; });
        finishAnimations();
    }
    // Lets the dismissal animations end (they run on the virtual clock).
    void finishAnimations() {
        env_.advance(1.0);
        if (form()) throw std::runtime_error("the form is still shown");
    }

private:
    plat::TestEnv& env_;
    plat::Ref<plat::ui::Window> window_;
    plat::Ref<plat::ui::ViewController> app_;
    std::mutex mutex_;
    size_t outcomes_ = 0;
};

void processToCardForm(benchmark::State& state) {
    plat::TestEnv env;
    env.env().queues = std::make_shared<plat::ThreadQueueFactory>();
    Host host(env);
    plat::Driver driver;
    const std::string answer = vemo::testing::FormTokenBuilder::createPaymentAnswer(
        vemo::testing::FormTokenBuilder::build(dnaFixture("minimal.json"), "01"));
    for (auto _ : state) {
        host.process(answer);
        host.runUntil([&] { return host.form() && host.form()->panRender(); });
        state.PauseTiming();
        host.closeForm(driver);
        state.ResumeTiming();
    }
}
BENCHMARK(processToCardForm)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

void wholePayment(benchmark::State& state) {
    plat::TestEnv env;
    env.env().queues = std::make_shared<plat::ThreadQueueFactory>();
    vemo::sim::PaymentServerSimulator sim(vemo::sim::PaymentServerSimulator::bundlePlatformServer());
    env.env().http = vemo::test::simulatorOnlyTransport(sim);
    Host host(env);
    plat::Driver driver;
    vemo::test::PaymentPlayer player(driver);
    const std::string dna = dnaFixture("minimal.json");

    for (auto _ : state) {
        state.PauseTiming();
        sim.clearRequests();  // the run keeps no log of earlier payments
        const std::string answer = sim.createPayment(dna);  // the merchant server's part
        const size_t before = host.outcomes();
        state.ResumeTiming();

        host.process(answer);
        host.runUntil([&] { return host.form() && host.form()->panRender(); });
        state.PauseTiming();
        if (!player.typeCardNumber("4970100000000014")) throw std::runtime_error("card number not taken");
        env.advance(1.0);  // the pause after the number, on the virtual clock
        if (!player.chooseExpiry(12, 2031) || !player.typeSecurityCode("123"))
            throw std::runtime_error("expiry or security code not taken");
        env.advance(1.0);
        state.ResumeTiming();
        if (!player.tapPay()) throw std::runtime_error("pay not taken");
        host.runUntil([&] { return host.outcomes() > before; });
        host.finishAnimations();
    }
    sim.stop();
}
BENCHMARK(wholePayment)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly()->UseRealTime();

}  // namespace
