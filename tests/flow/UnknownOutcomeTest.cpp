// A payment that ends while the server may hold it: closed while its request is on the way, ended
// in any way after attempts whose answers could not be read, and the same createPayment answer
// processed again. The app's one outcome never says "cancelled" or "refused" for a payment the
// server may have taken, and nothing reaches the server once the app has heard the end.
// The networking callbacks run on manual queues, settled by the test, so every stage of a send can
// be reached without a race: the transfer handed to the network and held there, the request held
// by the server, the moment between a failed attempt and the retry (its reachability check).

#include <cstddef>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <vemo/ErrorType.h>
#include <vemo/PresentationDetail.h>
#include <vemo/VemoMobError.h>

#include "platform/net/HttpTransport.h"
#include "platform/net/Reachability.h"
#include "sdk/VemoInternal.h"
#include "tests/flow/PaymentFixture.h"

namespace vemo::test {
namespace {

using sim::SimOutcome;

// The installed transport, watched: counts the transfers started and finished, and holds the
// payment requests handed to it while asked to (the transfer then waits for a worker).
class WatchedTransport : public plat::HttpTransport {
public:
    explicit WatchedTransport(std::shared_ptr<plat::HttpTransport> inner) : inner_(std::move(inner)) {}

    plat::HttpResult perform(const plat::HttpRequest& request, const plat::TransferOptions& options) override {
        return inner_->perform(request, options);
    }
    void start(plat::HttpRequest request, plat::TransferOptions options, Completion done) override {
        Completion counted = [state = state_, done = std::move(done)](plat::HttpResult result) {
            done(std::move(result));
            std::lock_guard lock(state->mutex);
            ++state->finished;
        };
        {
            std::lock_guard lock(state_->mutex);
            ++state_->started;
            if (state_->holding && request.url.absoluteString().find("ProcessPayment") != std::string::npos) {
                state_->held.push_back({std::move(request), options, std::move(counted)});
                return;
            }
        }
        inner_->start(std::move(request), options, std::move(counted));
    }

    void hold() {
        std::lock_guard lock(state_->mutex);
        state_->holding = true;
    }
    // Hands the held transfers to the network.
    void release() {
        std::deque<Held> held;
        {
            std::lock_guard lock(state_->mutex);
            state_->holding = false;
            held.swap(state_->held);
        }
        for (auto& transfer : held)
            inner_->start(std::move(transfer.request), transfer.options, std::move(transfer.done));
    }
    size_t heldCount() const {
        std::lock_guard lock(state_->mutex);
        return state_->held.size();
    }
    // Every transfer started has finished.
    bool idle() const {
        std::lock_guard lock(state_->mutex);
        return state_->held.empty() && state_->started == state_->finished;
    }

private:
    struct Held {
        plat::HttpRequest request;
        plat::TransferOptions options;
        Completion done;
    };
    struct State {
        mutable std::mutex mutex;  // guards every field below: transfers end on the transport's threads
        int started = 0;
        int finished = 0;
        bool holding = false;
        std::deque<Held> held;
    };
    std::shared_ptr<plat::HttpTransport> inner_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// Always reachable; runs the test's step at the n-th check (each attempt checks once, first).
class SteppingReachability : public plat::Reachability {
public:
    std::optional<uint32_t> flagsForZeroAddress() override {
        std::function<void()> step;
        {
            std::lock_guard lock(mutex_);
            if (++checks_ == stepAt_) step = std::move(step_);
        }
        if (step) step();
        return kReachable;
    }
    void atCheck(int n, std::function<void()> step) {
        std::lock_guard lock(mutex_);
        stepAt_ = checks_ + n;
        step_ = std::move(step);
    }

private:
    std::mutex mutex_;  // guards the fields below
    int checks_ = 0;
    int stepAt_ = 0;
    std::function<void()> step_;
};

constexpr size_t kNone = std::numeric_limits<size_t>::max();
const std::string kInvalidResponse = "Invalid response of Vemo Rest API";

class UnknownOutcomeTest : public PaymentFixture {
protected:
    bool manualQueues() const override { return true; }
    void beforeInitialize() override {
        transport_ = std::make_shared<WatchedTransport>(env->env().http);
        env->env().http = transport_;
        env->env().reachability = reachability_;
    }

    // Runs the main queue and the manual queues until `done` holds.
    bool settleUntil(const std::function<bool()>& done) {
        return drainUntil([&] {
            env->settle();
            return done();
        });
    }
    // Until every transfer has finished and what its answer started has run.
    bool settleNetwork() {
        return settleUntil([&] { return transport_->idle() && env->settle() == 0 && transport_->idle(); });
    }
    size_t received() const { return sim_->processPaymentRequests().size(); }

    // One payment of `answer`: its number, and what the server had received when the app heard
    // of its end.
    struct Payment {
        std::uint64_t number = 0;
        AppCallbacks calls;
        size_t receivedAtCallback = kNone;
    };
    // Starts `payment` and fills its card form.
    void open(const std::string& answer, Payment& payment) {
        auto onError = [this, &payment, record = payment.calls.onError()](const VemoError& error,
                                                                          const std::optional<VemoResponse>& response) {
            payment.receivedAtCallback = received();
            record(error, response);
        };
        auto onSuccess = [this, &payment, record = payment.calls.onSuccess()](const VemoResponse& response) {
            payment.receivedAtCallback = received();
            record(response);
        };
        payment.number = startPayment(app, answer, onSuccess, onError);
        ASSERT_NE(payment.number, 0u);
        ASSERT_TRUE(settleUntil([&] { return player.form() != nullptr; }));
        fill("4970100000000014");
        settleUntil([] { return true; });
    }
    static std::string formTokenOf(const std::string& answer) {
        return *plat::parseJson(answer)->find("answer")->find("formToken")->asString();
    }
    // Taps Pay and waits until the form shows the error of its last attempt (five unreadable
    // answers: "MOB_007" stays on the form).
    void payUntilTheFormShowsAnError() {
        ASSERT_TRUE(player.tapPay());
        ASSERT_TRUE(settleUntil([&] { return player.message().has_value(); }));
        ASSERT_TRUE(settleNetwork());
    }
    static void close(const Payment& payment) {
        endPayment(payment.number, VemoMobError(ErrorType::kPaymentCancelled));
    }

    std::string currentAnswer_;
    std::shared_ptr<WatchedTransport> transport_;
    std::shared_ptr<SteppingReachability> reachability_ = std::make_shared<SteppingReachability>();
};

// The server holds the first request and takes the second: the payer closes the payment's window
// at each stage of the send. Closed before anything left, the payment is cancelled; from the moment
// a request may be out, the end is technical and says so. Nothing is sent after the end.
TEST_F(UnknownOutcomeTest, AClosedPaymentSendsNothingMoreAndSaysWhetherTheServerMayHoldIt) {
    enum class Stage { beforeSending, handedToTheNetwork, heldByTheServer, betweenAttempts };
    struct Case {
        const char* what;
        Stage stage;
        size_t received;  // requests the server got for the payment
        const char* detailCode;  // "" for a plain cancellation
        const char* detailMessage;
    } cases[] = {
        {"before the request is sent", Stage::beforeSending, 0, "", ""},
        {"handed to the network, not yet out", Stage::handedToTheNetwork, 0, VEMO_DETAIL_REQUEST_PENDING,
         VEMO_DETAIL_REQUEST_PENDING_MESSAGE},
        {"while the server holds it", Stage::heldByTheServer, 1, VEMO_DETAIL_REQUEST_PENDING,
         VEMO_DETAIL_REQUEST_PENDING_MESSAGE},
        {"between the failed first attempt and the retry", Stage::betweenAttempts, 1, "MOB_007",
         kInvalidResponse.c_str()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string answer = sim_->createPayment(readDnaFixture("minimal.json"));
        sim_->holdStalls();
        sim_->script(formTokenOf(answer), {SimOutcome::stall(), SimOutcome::paid()});
        sim_->clearRequests();
        Payment payment;
        open(answer, payment);
        if (HasFatalFailure()) return;

        switch (c.stage) {
        case Stage::beforeSending:
            reachability_->atCheck(1, [&] { close(payment); });
            ASSERT_TRUE(player.tapPay());
            break;
        case Stage::handedToTheNetwork:
            transport_->hold();
            ASSERT_TRUE(player.tapPay());
            ASSERT_TRUE(settleUntil([&] { return transport_->heldCount() == 1; }));
            close(payment);
            transport_->release();
            break;
        case Stage::heldByTheServer:
            ASSERT_TRUE(player.tapPay());
            ASSERT_TRUE(settleUntil([&] { return received() == 1; }));
            close(payment);
            EXPECT_EQ(payment.calls.total(), 1u) << "the close does not wait for the request";
            sim_->releaseStalls();
            break;
        case Stage::betweenAttempts:
            reachability_->atCheck(2, [&] { close(payment); });
            ASSERT_TRUE(player.tapPay());
            ASSERT_TRUE(settleUntil([&] { return received() == 1; }));
            sim_->releaseStalls();
            break;
        }
        ASSERT_TRUE(settleNetwork());
        settleUntil([] { return true; });

        ASSERT_EQ(payment.calls.total(), 1u);
        ASSERT_EQ(payment.calls.errors.size(), 1u);
        const VemoError& error = payment.calls.errors[0].error;
        EXPECT_EQ(error.errorCode(), "MOB_009");
        EXPECT_EQ(error.errorMessage(), "Payment cancelled");
        EXPECT_EQ(error.isTechnicalError(), std::string(c.detailCode) != "");
        EXPECT_EQ(error.detailErrorCode(), c.detailCode);
        EXPECT_EQ(error.detailErrorMessage(), c.detailMessage);
        EXPECT_EQ(received(), c.received);
        EXPECT_EQ(payment.receivedAtCallback, received()) << "a request reached the server after the callback";
        EXPECT_EQ(presented(), nullptr);
        if (HasFailure()) return;
    }
}

// Five unreadable answers leave the form open with "MOB_007"; whatever ends the payment then, the
// app hears that the server may hold it: technical, with that failure in the detail.
TEST_F(UnknownOutcomeTest, EveryEndAfterUnreadableAnswersSaysTheServerMayHoldThePayment) {
    struct Case {
        const char* what;
        std::function<void(const Payment&)> end;
        VemoError expected;
    } cases[] = {
        {"the form's quit button", [&](const Payment&) { ASSERT_TRUE(player.quit()); },
         VemoError("MOB_009", "Payment cancelled", "MOB_007", kInvalidResponse, true)},
        {"the window manager's close or Escape", [&](const Payment& payment) { close(payment); },
         VemoError("MOB_009", "Payment cancelled", "MOB_007", kInvalidResponse, true)},
        {"the next try timed out",
         [&](const Payment&) {
             sim_->script(formTokenOf(currentAnswer_), {SimOutcome::paid("PAID", 504)});
             // The error cleared the security code.
             ASSERT_TRUE(player.typeSecurityCode("123"));
             ASSERT_TRUE(player.tapPay());
         },
         VemoError("MOB_010", "Server timeout error, check IPN", "MOB_007", kInvalidResponse, true)},
        {"the parent window destroyed",
         [&](const Payment& payment) {
             endPayment(payment.number,
                        VemoMobError(ErrorType::kUnexpectedError, PresentationDetail::kWindowDestroyed));
         },
         VemoError("MOB_999", "Unexpected error", VEMO_DETAIL_WINDOW_DESTROYED,
                   std::string(VEMO_DETAIL_WINDOW_DESTROYED_MESSAGE) + " (MOB_007: " + kInvalidResponse + ")", true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        currentAnswer_ = sim_->createPayment(readDnaFixture("minimal.json"));
        sim_->script(formTokenOf(currentAnswer_), std::vector<SimOutcome>(5, SimOutcome::raw(200, "busy")));
        sim_->clearRequests();
        Payment payment;
        open(currentAnswer_, payment);
        if (HasFatalFailure()) return;
        payUntilTheFormShowsAnError();
        if (HasFatalFailure()) return;
        ASSERT_EQ(received(), 5u);
        ASSERT_EQ(payment.calls.total(), 0u) << "MOB_007 stays on the form";

        c.end(payment);
        ASSERT_TRUE(settleUntil([&] { return payment.calls.total() > 0; }));
        ASSERT_TRUE(settleNetwork());
        ASSERT_EQ(payment.calls.errors.size(), 1u);
        ASSERT_EQ(payment.calls.total(), 1u);
        const VemoError& error = payment.calls.errors[0].error;
        EXPECT_EQ(error.errorCode(), c.expected.errorCode());
        EXPECT_EQ(error.errorMessage(), c.expected.errorMessage());
        EXPECT_TRUE(error.isTechnicalError());
        EXPECT_EQ(error.detailErrorCode(), c.expected.detailErrorCode());
        EXPECT_EQ(error.detailErrorMessage(), c.expected.detailErrorMessage());
        if (HasFailure()) return;
    }
}

// The display lost: the GTK presentation tells the host at once, through the library's front end,
// before the process ends; the payment's earlier failure is in what it tells.
TEST_F(UnknownOutcomeTest, TheDisplayLostAfterUnreadableAnswersSaysTheServerMayHoldThePayment) {
    currentAnswer_ = sim_->createPayment(readDnaFixture("minimal.json"));
    sim_->script(formTokenOf(currentAnswer_), std::vector<SimOutcome>(5, SimOutcome::raw(200, "busy")));
    Payment payment;
    open(currentAnswer_, payment);
    if (HasFatalFailure()) return;
    const VemoMobError lost(ErrorType::kUnexpectedError, PresentationDetail::kDisplayLost);
    const VemoError before = frontEnd().paymentEndingError(payment.number, lost);
    EXPECT_EQ(before.detailErrorMessage(), VEMO_DETAIL_DISPLAY_LOST_MESSAGE) << "nothing was sent yet";

    payUntilTheFormShowsAnError();
    if (HasFatalFailure()) return;
    const VemoError after = frontEnd().paymentEndingError(payment.number, lost);
    EXPECT_EQ(after.errorCode(), "MOB_999");
    EXPECT_TRUE(after.isTechnicalError());
    EXPECT_EQ(after.detailErrorCode(), VEMO_DETAIL_DISPLAY_LOST);
    EXPECT_EQ(after.detailErrorMessage(),
              std::string(VEMO_DETAIL_DISPLAY_LOST_MESSAGE) + " (MOB_007: " + kInvalidResponse + ")");
    ASSERT_TRUE(player.quit());
    ASSERT_TRUE(settleUntil([&] { return payment.calls.total() == 1; }));
}

// The app hands the same createPayment answer to `process` again after a payment whose attempts
// may have reached the server; the server answers the new try with a double submit: the payment
// is not refused, it ends with the earlier failure (technical) and the server's answer.
TEST_F(UnknownOutcomeTest, TheSameAnswerProcessedAgainIsNoRefusalWhenTheServerMayHoldItsPayment) {
    struct Case {
        const char* what;
        SimOutcome answer;  // to each of the first payment's five attempts
        bool closedByThePayer;  // the first payment stays open after its five attempts
        const char* code;
    } cases[] = {
        {"every answer cut", SimOutcome::resetMidBody(), false, "MOB_005"},
        {"every answer unreadable, then closed", SimOutcome::raw(200, "busy"), true, "MOB_007"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string answer = sim_->createPayment(readDnaFixture("minimal.json"));
        sim_->script(formTokenOf(answer), std::vector<SimOutcome>(5, c.answer));
        sim_->script(formTokenOf(answer), {SimOutcome::webServiceError("PSP_113", "double submit")});
        {
            Payment first;
            open(answer, first);
            if (HasFatalFailure()) return;
            ASSERT_TRUE(player.tapPay());
            if (c.closedByThePayer) {
                ASSERT_TRUE(settleUntil([&] { return player.message().has_value(); }));
                ASSERT_TRUE(player.quit());
            }
            ASSERT_TRUE(settleUntil([&] { return first.calls.total() == 1; }));
            ASSERT_TRUE(settleNetwork());
            ASSERT_EQ(first.calls.errors.size(), 1u);
            EXPECT_TRUE(first.calls.errors[0].error.isTechnicalError());
        }

        Payment again;
        open(answer, again);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(player.tapPay());
        ASSERT_TRUE(settleUntil([&] { return again.calls.total() == 1; }));
        ASSERT_TRUE(settleNetwork());
        ASSERT_EQ(again.calls.errors.size(), 1u);
        const auto& outcome = again.calls.errors[0];
        EXPECT_EQ(outcome.error.errorCode(), c.code);
        EXPECT_TRUE(outcome.error.isTechnicalError());
        ASSERT_TRUE(outcome.response);
        EXPECT_EQ(plat::stringMember(plat::parseJson(*outcome.response).value_or(plat::Any()), "errorCode"), "PSP_113");
        EXPECT_EQ(presented(), nullptr);
        if (HasFailure()) return;
    }
}

}  // namespace
}  // namespace vemo::test
