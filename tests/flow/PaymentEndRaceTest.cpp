// The end of a payment racing the start of the next one: the moment a completion has dropped the
// payment, another thread's `process` is accepted and installs its own callbacks. The ending
// payment's outcome must still reach its own callbacks, once, and never the next payment's. One
// test races the two many times over; the other holds the completing thread in that very moment.

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "platform/dispatch/MainLoop.h"
#include "sdk/Engine/EngineHandler.h"
#include "tests/flow/FlowFixture.h"

namespace vemo::test {
namespace {

class PaymentEndRaceTest : public FlowFixture {};

// What reached one payment's two callbacks (from any thread).
struct Tally {
    std::atomic<int> successes{0};
    std::atomic<int> errors{0};

    Vemo::SuccessCallback onSuccess() {
        return [this](const VemoResponse&) { ++successes; };
    }
    Vemo::ErrorCallback onError() {
        return [this](const VemoError&, const std::optional<VemoResponse>&) { ++errors; };
    }
};

TEST_F(PaymentEndRaceTest, EachOutcomeReachesItsOwnPaymentsCallbacksWhileTheNextPaymentStarts) {
    constexpr int kIterations = 100;
    for (const bool succeeds : {true, false}) {
        for (int i = 0; i < kIterations; ++i) {
            Tally ending;
            Tally next;
            auto handler = EngineHandler::create(kFlowPublicKey, app, "{}", ending.onSuccess(), ending.onError());
            handler->process();  // the ending payment is in process until its completion
            ASSERT_TRUE(handler->isPaymentInProcess());

            std::atomic<bool> watching{false};
            // The next payment, as Vemo::process accepts it: as soon as nothing is in process.
            std::thread starter([&] {
                watching.store(true);
                while (handler->isPaymentInProcess()) {}
                handler->updateEngineHandlerData("{}", kFlowPublicKey, false, app, next.onSuccess(), next.onError());
                handler->process();
            });
            while (!watching.load()) {}
            if (succeeds)
                handler->onProcessSuccessCompletion(VemoResponse());
            else
                handler->onProcessErrorCompletion(VemoError("MOB_005", "lost", "", "", true), std::nullopt);
            starter.join();
            // The next payment's start holds the handler weakly: it never runs.
            handler.reset();
            drain();

            const char* kind = succeeds ? "success" : "error";
            EXPECT_EQ(next.successes + next.errors, 0) << kind << " completion, iteration " << i;
            EXPECT_EQ(ending.successes, succeeds ? 1 : 0) << kind << " completion, iteration " << i;
            EXPECT_EQ(ending.errors, succeeds ? 0 : 1) << kind << " completion, iteration " << i;
            if (HasFailure()) return;
        }
    }
}

// The completion hands the ended payment's state to the main queue once it has dropped the payment;
// the main loop's event source is woken on the posting thread. Held there, the completing thread
// waits while another thread starts the next payment: the ending outcome must not reach it.
TEST_F(PaymentEndRaceTest, TheNextPaymentStartedRightAfterTheEndedOneIsDroppedGetsNoneOfItsOutcome) {
    for (const bool succeeds : {true, false}) {
        const char* kind = succeeds ? "success" : "error";
        Tally ending;
        Tally next;
        auto handler = EngineHandler::create(kFlowPublicKey, app, "{}", ending.onSuccess(), ending.onError());
        handler->process();

        const std::thread::id completing = std::this_thread::get_id();
        bool held = false;  // touched only on the completing thread
        bool wasInProcess = true;  // written by the starter, read after its join
        auto source = std::make_shared<plat::MainLoop::EventSource>();
        source->wake = [&] {
            if (std::this_thread::get_id() != completing || held) return;
            held = true;
            std::thread starter([&] {
                wasInProcess = handler->isPaymentInProcess();
                handler->updateEngineHandlerData("{}", kFlowPublicKey, false, app, next.onSuccess(), next.onError());
                handler->process();
            });
            starter.join();
        };
        plat::MainLoop::setEventSource(source);
        if (succeeds)
            handler->onProcessSuccessCompletion(VemoResponse());
        else
            handler->onProcessErrorCompletion(VemoError("MOB_005", "lost", "", "", true), std::nullopt);
        plat::MainLoop::setEventSource(nullptr);
        handler.reset();
        drain();

        ASSERT_TRUE(held) << kind << ": the completion posted nothing to the main queue";
        EXPECT_FALSE(wasInProcess) << kind << ": held before the ending payment was dropped";
        EXPECT_EQ(next.successes + next.errors, 0) << kind << " completion";
        EXPECT_EQ(ending.successes, succeeds ? 1 : 0) << kind << " completion";
        EXPECT_EQ(ending.errors, succeeds ? 0 : 1) << kind << " completion";
    }
}

}  // namespace
}  // namespace vemo::test
