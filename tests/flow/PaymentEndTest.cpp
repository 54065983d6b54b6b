// A payment ended from outside (its window taken away) while its request is on the way: the app
// hears of it once, as a payment the server may hold, nothing more is sent for it, and the next
// payment opens.

#include <vemo/ErrorType.h>
#include <vemo/VemoMobError.h>
#include <vemo/vemo_detail.h>

#include "sdk/VemoInternal.h"
#include "tests/flow/PaymentFixture.h"

namespace vemo::test {
namespace {

class PaymentEndTest : public PaymentFixture {};

TEST_F(PaymentEndTest, AnEndedPaymentCallsBackOnceAndItsLateAnswerGoesNowhere) {
    const std::string dna = readDnaFixture("minimal.json");
    const std::string answer = sim_->createPayment(dna);
    const std::string formToken = *plat::parseJson(answer)->find("answer")->find("formToken")->asString();
    // The first request hangs until released, then fails; a retry would be paid.
    sim_->script(formToken, {sim::SimOutcome::stall(), sim::SimOutcome::paid()});
    const std::uint64_t payment = startPayment(app, answer, callbacks.onSuccess(), callbacks.onError());
    ASSERT_NE(payment, 0u);
    ASSERT_TRUE(waitFor([&] { return player.form() != nullptr; }));
    fill("4970100000000014");
    ASSERT_TRUE(player.tapPay());
    ASSERT_TRUE(waitFor([&] { return sim_->processPaymentRequests().size() == 1; }));

    endPayment(payment, VemoMobError(ErrorType::kPaymentCancelled));
    endPayment(payment, VemoMobError(ErrorType::kUnexpectedError));  // already ended: nothing
    ASSERT_EQ(callbacks.errors.size(), 1u);
    // The request was out: the server may hold the payment, and the app hears so.
    EXPECT_EQ(callbacks.errors[0].error.errorCode(), "MOB_009");
    EXPECT_TRUE(callbacks.errors[0].error.isTechnicalError());
    EXPECT_EQ(callbacks.errors[0].error.detailErrorCode(), VEMO_DETAIL_REQUEST_PENDING);
    EXPECT_EQ(presented(), nullptr);

    // The held request fails after all while the next payment runs: nobody hears of it, and the
    // ended payment sends nothing more (tests/flow/UnknownOutcomeTest.cpp settles every stage).
    sim_->releaseStalls();

    // The next payment is its own: it opens, and ending the earlier one again does not touch it.
    AppCallbacks next;
    const std::uint64_t second = startPayment(app, sim_->createPayment(dna), next.onSuccess(), next.onError());
    EXPECT_GT(second, payment);
    ASSERT_TRUE(waitFor([&] { return player.form() != nullptr; }));
    endPayment(payment, VemoMobError(ErrorType::kPaymentCancelled));
    EXPECT_EQ(next.total(), 0u);
    ASSERT_TRUE(player.quit());
    ASSERT_TRUE(waitFor([&] { return next.total() == 1; }));
    EXPECT_TRUE(next.successes.empty());
    EXPECT_EQ(callbacks.total(), 1u);
    EXPECT_EQ(sim_->processPaymentRequests().size(), 1u);
}

}  // namespace
}  // namespace vemo::test
