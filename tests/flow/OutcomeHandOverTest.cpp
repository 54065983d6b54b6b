// The next payment asked for, from another thread, while the first one's outcome is on its way:
// the first form has closed but its outcome has not reached the first payment's callbacks yet. A
// success closes the form on the main queue while the networking thread goes on to report it; an
// error clears the form on the main queue and then reports it (an internal error sends its event
// in between). The next payment asked for in that moment is refused; once the first outcome is
// in its own callbacks' hands, the next payment opens and its outcome reaches its own callbacks.

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/dispatch/MainLoop.h"
#include "platform/testing/RecordingErrorReporting.h"
#include "tests/flow/PaymentFixture.h"

namespace vemo::test {
namespace {

using sim::SimOutcome;

// Error reporting whose clients run `onEvent` with each event, on the sending thread.
class HookedReporting : public plat::ErrorReportingFactory {
public:
    // Set on the test thread while no payment runs; called on any thread.
    std::function<void(const plat::ErrorEvent&)> onEvent;

    plat::ErrorReportingCreateResult create(const plat::ReportingOptions& options) override {
        struct Client : plat::RecordingErrorReportingClient {
            Client(plat::ReportingOptions options, HookedReporting& factory)
                : RecordingErrorReportingClient(std::move(options)), owner(factory) {}
            void send(plat::ErrorEvent event) override {
                if (owner.onEvent) owner.onEvent(event);
                RecordingErrorReportingClient::send(std::move(event));
            }
            HookedReporting& owner;
        };
        plat::ErrorReportingCreateResult result;
        result.client = std::make_shared<Client>(options, *this);
        return result;
    }
};

// Holds the first thread that reaches `holdOnce` until `release`.
class Gate {
public:
    void holdOnce() {
        std::unique_lock lock(mutex_);
        if (used_) return;
        used_ = held_ = true;
        changed_.notify_all();
        changed_.wait(lock, [&] { return !held_; });
    }
    bool isHolding() const {
        std::lock_guard lock(mutex_);
        return held_;
    }
    void release() {
        std::lock_guard lock(mutex_);
        held_ = false;
        changed_.notify_all();
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool used_ = false;
    bool held_ = false;
};

class OutcomeHandOverTest : public PaymentFixture {
protected:
    void beforeInitialize() override { env->env().errorReporting = reporting_; }

    // Starts the first payment on its card form, filled, with the server's answer to come.
    void startFirst(const SimOutcome& answer) {
        const std::string formToken = startOnCardForm(dna_);
        fill("4970100000000014");
        sim_->script(formToken, {answer});
        nextAnswer_ = sim_->createPayment(dna_);
    }
    // What Vemo::process does when the app asks for the next payment from another thread.
    void askForTheNextPaymentFromAnotherThread() {
        std::thread([&] { Vemo::process(presenting(app), nextAnswer_, next_.onSuccess(), next_.onError()); }).join();
    }
    // Once the first outcome is handed over, the next payment opens and its end is its own.
    void expectTheNextPaymentToBeItsOwn() {
        drain();
        EXPECT_EQ(next_.total(), 0u) << "the refused payment was called back";
        EXPECT_EQ(presented(), nullptr) << "the refused payment opened a form";
        askForTheNextPaymentFromAnotherThread();
        ASSERT_TRUE(waitFor([&] { return player.form() != nullptr; }));
        ASSERT_TRUE(player.quit());
        ASSERT_TRUE(waitFor([&] { return next_.total() == 1; }));
        ASSERT_EQ(next_.errors.size(), 1u);
        EXPECT_EQ(next_.errors[0].error.errorCode(), "MOB_009");
        EXPECT_EQ(callbacks.total(), 1u);
    }

    std::shared_ptr<HookedReporting> reporting_ = std::make_shared<HookedReporting>();
    const std::string dna_ = readDnaFixture("minimal.json");
    std::string nextAnswer_;
    AppCallbacks next_;
};

TEST_F(OutcomeHandOverTest, ASuccessReachesItsOwnCallbacksWhenTheNextPaymentIsAskedForBeforeItsReport) {
    startFirst(SimOutcome::paid());
    // The networking thread is held once it has queued the form's close, before it reports.
    Gate gate;
    auto source = std::make_shared<plat::MainLoop::EventSource>();
    source->wake = [&gate] {
        if (!plat::MainQueue::isMainThread()) gate.holdOnce();
    };
    plat::MainLoop::setEventSource(source);
    ASSERT_TRUE(player.tapPay());
    const bool closedBeforeReport = waitFor([&] { return gate.isHolding() && presented() == nullptr; });
    EXPECT_TRUE(closedBeforeReport) << "the networking thread was not held between the close and the report";
    EXPECT_EQ(callbacks.total(), 0u);
    askForTheNextPaymentFromAnotherThread();
    gate.release();
    plat::MainLoop::setEventSource(nullptr);

    ASSERT_TRUE(waitForOutcome());
    expectPaidWithSignedAnswer();
    expectTheNextPaymentToBeItsOwn();
}

TEST_F(OutcomeHandOverTest, AnErrorReachesItsOwnCallbacksWhenTheNextPaymentIsAskedForBeforeItsReport) {
    startFirst(SimOutcome::webServiceError("INT_905", "internal error"));
    // The internal error's event is sent on the main thread between the form's close and the report.
    bool asked = false;
    bool closedBeforeReport = false;
    reporting_->onEvent = [&](const plat::ErrorEvent& event) {
        if (asked || event.message != "An internal error has occurred when calling processPayment") return;
        asked = true;
        closedBeforeReport = presented() == nullptr && callbacks.total() == 0;
        askForTheNextPaymentFromAnotherThread();
    };
    ASSERT_TRUE(player.tapPay());
    ASSERT_TRUE(waitForOutcome());
    reporting_->onEvent = nullptr;
    EXPECT_TRUE(asked && closedBeforeReport) << "the next payment was not asked for between the close and the report";
    ASSERT_EQ(callbacks.errors.size(), 1u);
    EXPECT_EQ(callbacks.errors[0].error.errorCode(), "INT_905");
    EXPECT_TRUE(callbacks.successes.empty());
    expectTheNextPaymentToBeItsOwn();
}

}  // namespace
}  // namespace vemo::test
