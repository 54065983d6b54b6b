// The end of a payment racing the start of the next one: the moment a completion has dropped the
// payment, another thread's `process` is accepted and installs its own callbacks. The ending
// payment's outcome must still reach its own callbacks, once, and never the next payment's.

#include <atomic>
#include <string>
#include <thread>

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
    constexpr int kIterations = 200;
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

}  // namespace
}  // namespace vemo::test
