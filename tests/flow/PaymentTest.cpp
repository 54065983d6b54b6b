// Whole payments on the card form through Vemo::process only, the user played on the headless
// form, against the payment-server simulator over real HTTPS: paid with the server's signed answer,
// the co-badged brand choice, a refusal then a second try, too many tries, the server faults that
// keep the form or end the payment, a malformed answer, the privacy cover, and the calls that are
// dropped while a payment is in process (made early, from other threads) or accepted once it ended
// (from the success callback).

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/Reachability.h"
#include "platform/ui/View.h"
#include "sdk/Client/VADClient.h"
#include "tests/flow/PaymentFixture.h"

namespace vemo::test {
namespace {

using sim::SimOutcome;

class PaymentTest : public PaymentFixture {};

TEST_F(PaymentTest, ACardTypedKeyByKeyIsPaidWithTheServersSignedAnswer) {
    startOnCardForm(readDnaFixture("minimal.json"));
    const std::weak_ptr<plat::Object> form = player.form()->shared_from_this();
    ASSERT_TRUE(player.typeCardNumber("4970100000000014"));
    driver.rotate(plat::ui::DeviceOrientation::landscapeLeft);  // the user turns the phone meanwhile
    drain();
    ASSERT_TRUE(player.chooseExpiry(12, 2031));
    driver.rotate(plat::ui::DeviceOrientation::portrait);
    drain();
    ASSERT_TRUE(player.typeSecurityCode("123"));
    EXPECT_EQ(player.detectedBrand(), "VISA");
    EXPECT_EQ(player.fieldNames(), (std::vector<std::string>{"Card Number Field", "expiryDate", "CVV Field"}));
    ASSERT_TRUE(player.tapPay());
    ASSERT_TRUE(waitForOutcome());
    expectPaidWithSignedAnswer();

    ASSERT_EQ(sim_->processPaymentRequests().size(), 1u);
    EXPECT_EQ(sentValue(0, "pan"), "4970100000000014");
    EXPECT_EQ(sentValue(0, "brand"), "VISA");
    EXPECT_EQ(sentValue(0, "expiryDate"), "12/2031");
    EXPECT_EQ(sentValue(0, "securityCode"), "123");
    // The form is gone, and nothing of it is left behind.
    EXPECT_TRUE(waitFor([&] { return presented() == nullptr && form.expired(); }));
}

TEST_F(PaymentTest, ACoBadgedCardOffersTheBrandChoiceAndPaysWithTheChosenBrand) {
    startOnCardForm(readDnaFixture("cobadged.json"));
    fill("4970120000000012");  // a test card of both brands (offered in the test-card file's order)
    EXPECT_EQ(player.offeredBrands(), (std::vector<std::string>{"CB", "VISA"}));
    EXPECT_EQ(player.detectedBrand(), "CB");
    ASSERT_TRUE(player.chooseBrand("VISA"));
    ASSERT_TRUE(player.tapPay());
    ASSERT_TRUE(waitForOutcome());
    expectPaidWithSignedAnswer();
    EXPECT_EQ(sentValue(0, "brand"), "VISA");
    EXPECT_EQ(sentValue(0, "pan"), "4970120000000012");
}

TEST_F(PaymentTest, ARefusalShowsItsMessageOnTheFormAndASecondTryIsPaid) {
    const auto formToken = startOnCardForm(readDnaFixture("minimal.json"));
    fill("4970100000000014");
    sim_->script(formToken, {SimOutcome::refused("ACQ_001", "payment refused")});
    ASSERT_TRUE(player.tapPay());
    ASSERT_TRUE(waitFor([&] { return player.message().has_value(); }));
    EXPECT_NE(player.message()->find("(ACQ_001)"), std::string::npos) << *player.message();
    EXPECT_EQ(callbacks.total(), 0u);
    EXPECT_FALSE(player.tapPay());  // the security code was cleared: Pay waits for it

    ASSERT_TRUE(player.typeSecurityCode("456"));
    ASSERT_TRUE(player.tapPay());
    ASSERT_TRUE(waitForOutcome());
    expectPaidWithSignedAnswer();
    ASSERT_EQ(sim_->processPaymentRequests().size(), 2u);
    EXPECT_EQ(sentValue(1, "securityCode"), "456");
}

TEST_F(PaymentTest, TooManyTriesAfterARefusalEndWithTheRefusalsSignedAnswer) {
    const auto formToken = startOnCardForm(readDnaFixture("minimal.json"));
    fill("4970100000000014");
    sim_->script(formToken, {SimOutcome::refused("ACQ_001", "payment refused"),
                             SimOutcome::webServiceError("PSP_099", "too many tries")});
    ASSERT_TRUE(player.tapPay());
    ASSERT_TRUE(waitFor([&] { return player.message().has_value(); }));
    ASSERT_TRUE(player.typeSecurityCode("123"));
    ASSERT_TRUE(player.tapPay());
    ASSERT_TRUE(waitForOutcome());
    ASSERT_EQ(callbacks.errors.size(), 1u);
    EXPECT_EQ(callbacks.errors[0].error.errorCode(), "MOB_008");
    EXPECT_TRUE(callbacks.errors[0].onMain);
    // The app gets the refusal's signed answer, which it can verify with the server's key.
    ASSERT_TRUE(callbacks.errors[0].response);
    expectSignedAnswer(*callbacks.errors[0].response, "UNPAID");
    EXPECT_TRUE(waitFor([&] { return presented() == nullptr; }));
}

// The server takes the payment but every answer of that send is cut: the form stays with the
// unreadable answer's message. The next tap is answered as a double submit, which is no refusal:
// the payment ends with the loss and the server's answer, for the app to ask its own server.
TEST_F(PaymentTest, ADoubleSubmitOnTheNextTapAfterEveryAnswerWasCutIsNoRefusal) {
    const auto formToken = startOnCardForm(readDnaFixture("minimal.json"));
    fill("4970100000000014");
    std::vector<SimOutcome> script(
        VADClient::kDefaultMaxRetry,
        SimOutcome::raw(200, R"({"answer":{"_type":"V4/Charge/ProcessPaymentAnswer","clientAnswer":{"orderSta)"));
    script.push_back(SimOutcome::webServiceError("PSP_113", "double submit"));
    sim_->script(formToken, script);
    ASSERT_TRUE(player.tapPay());
    ASSERT_TRUE(waitFor([&] { return player.message().has_value(); }));
    EXPECT_NE(player.message()->find("(MOB_007)"), std::string::npos) << *player.message();
    EXPECT_EQ(callbacks.total(), 0u);

    ASSERT_TRUE(player.typeSecurityCode("123"));
    ASSERT_TRUE(player.tapPay());
    ASSERT_TRUE(waitForOutcome());
    EXPECT_EQ(sim_->processPaymentRequests().size(), script.size());
    ASSERT_EQ(callbacks.errors.size(), 1u);
    const auto& [error, response, onMain] = callbacks.errors[0];
    EXPECT_EQ(error.errorCode(), "MOB_007");
    EXPECT_TRUE(error.isTechnicalError());
    EXPECT_TRUE(onMain);
    ASSERT_TRUE(response);
    EXPECT_EQ(plat::stringMember(plat::parseJson(*response).value_or(plat::Any()), "errorCode"), "PSP_113");
    EXPECT_TRUE(waitFor([&] { return presented() == nullptr; }));
}

// What the app sees of each server fault: the form stays with a message, or the payment ends.
TEST_F(PaymentTest, ServerFaultsKeepTheFormOrEndThePayment) {
    struct Case {
        const char* name;
        std::vector<SimOutcome> script;
        bool networkDown;
        const char* code;  // the code on the form's message, or the app's error
        bool endsPayment;
        size_t requests;
        const char* fieldInError;
    } cases[] = {
        {"bad parameter",
         {SimOutcome::webServiceError("PSP_002", "invalid parameter", "",
                                      "invalid parameter: expiryDate (month out of range)")},
         false,
         "PSP_002",
         false,
         1,
         "expiryDate"},
        // A server that echoes the card number: reported masked (checked after each test); the number
        // field is not in the list of fields the server can mark.
        {"bad card number echoed",
         {SimOutcome::webServiceError("PSP_002", "invalid parameter 4970100000000014", "",
                                      "invalid parameter: pan (4970 1000 0000 0014 unknown)")},
         false,
         "PSP_002",
         false,
         1,
         nullptr},
        {"form expired",
         {SimOutcome::webServiceError("PSP_108", "formToken expired")},
         false,
         "PSP_108",
         true,
         1,
         nullptr},
        {"network down", {}, true, "MOB_006", false, 0, nullptr},
        {"server time-out", {SimOutcome::raw(504, "")}, false, "MOB_010", true, 1, nullptr},
        {"malformed answer, retried", std::vector<SimOutcome>(5, SimOutcome::raw(200, "<html>busy</html>")), false,
         "MOB_007", false, 5, nullptr},
        {"connection dropped, retried", std::vector<SimOutcome>(5, SimOutcome::resetMidBody()), false, "MOB_005", true,
         5, nullptr},
        // The server took the first attempt: its double submit ends the payment with the loss.
        {"answer lost, then a double submit",
         {SimOutcome::resetMidBody(), SimOutcome::webServiceError("PSP_113", "double submit")},
         false,
         "MOB_005",
         true,
         2,
         nullptr},
        {"error page, then a double submit",
         {SimOutcome::raw(500, "<html>error</html>"), SimOutcome::webServiceError("PSP_113", "double submit")},
         false,
         "MOB_007",
         true,
         2,
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        callbacks.errors.clear();
        sim_->clearRequests();
        env->reachability().setFlags(c.networkDown ? 0u : plat::Reachability::kReachable);
        const auto formToken = startOnCardForm(readDnaFixture("minimal.json"));
        fill("4970100000000014");
        sim_->script(formToken, c.script);
        ASSERT_TRUE(player.tapPay());
        if (c.endsPayment) {
            ASSERT_TRUE(waitForOutcome());
            ASSERT_EQ(callbacks.errors.size(), 1u);
            EXPECT_EQ(callbacks.errors[0].error.errorCode(), c.code);
            EXPECT_TRUE(callbacks.errors[0].onMain);
            EXPECT_TRUE(waitFor([&] { return presented() == nullptr; }));
        } else {
            ASSERT_TRUE(waitFor([&] { return player.message().has_value(); }));
            EXPECT_NE(player.message()->find(std::string("(") + c.code + ")"), std::string::npos) << *player.message();
            EXPECT_EQ(callbacks.total(), 0u);
            if (c.fieldInError) {
                EXPECT_TRUE(player.fieldInError(c.fieldInError));
            }
            ASSERT_TRUE(player.quit());  // ends this payment before the next case
            ASSERT_TRUE(waitForOutcome());
            EXPECT_EQ(callbacks.errors.back().error.errorCode(), "MOB_009");
            ASSERT_TRUE(waitFor([&] { return presented() == nullptr; }));
        }
        EXPECT_EQ(sim_->processPaymentRequests().size(), c.requests);
        EXPECT_TRUE(callbacks.successes.empty());
        drain();
    }
}

TEST_F(PaymentTest, AMalformedAnswerEndsWithMob003AndShowsNoForm) {
    std::string answer = sim_->createPayment(readDnaFixture("minimal.json"));
    const size_t at = answer.find("\"formToken\":\"") + 20;
    answer[at] = answer[at] == 'A' ? 'B' : 'A';  // one character of the formToken changed
    process(answer);
    ASSERT_EQ(callbacks.errors.size(), 1u);
    EXPECT_EQ(callbacks.errors[0].error.errorCode(), "MOB_003");
    EXPECT_FALSE(callbacks.errors[0].response);
    EXPECT_EQ(presented(), nullptr);
    EXPECT_TRUE(sim_->processPaymentRequests().empty());
}

TEST_F(PaymentTest, WhileTheFormIsOpenAnotherPaymentIsDroppedAndTheWindowIsCoveredWhenInactive) {
    startOnCardForm(readDnaFixture("minimal.json"));
    auto* form = player.form();
    AppCallbacks other;
    Vemo::process(presenting(app), sim_->createPayment(readDnaFixture("cobadged.json")), other.onSuccess(),
                  other.onError());
    drain();
    EXPECT_EQ(player.form(), form);

    // The app switcher sees a white cover over the form, gone again when the app is back.
    const size_t views = window->subviews().size();
    driver.resignActive();
    ASSERT_EQ(window->subviews().size(), views + 1);
    auto cover = window->subviews().back();
    EXPECT_EQ(cover->tag(), 777);
    EXPECT_EQ(cover->backgroundColor(), plat::ui::Color::white());
    EXPECT_EQ(cover->frame(), window->bounds());
    driver.becomeActive();
    EXPECT_EQ(cover->superview(), nullptr);
    EXPECT_EQ(window->subviews().size(), views);

    fill("4970100000000014");
    ASSERT_TRUE(player.tapPay());
    ASSERT_TRUE(waitForOutcome());
    expectPaidWithSignedAnswer();
    EXPECT_EQ(other.total(), 0u);  // the dropped call never hears anything
}

TEST_F(PaymentTest, ASecondCallBeforeTheFirstPaymentStartedIsDroppedAndTheFirstRunsAlone) {
    // Both calls come before the main queue runs: the first payment is accepted and pending, so the
    // second is dropped as while a form is open (it neither takes over the first one's data nor
    // presents a second, orphaned form).
    const std::string first = sim_->createPayment(readDnaFixture("minimal.json"));
    AppCallbacks other;
    Vemo::process(presenting(app), first, callbacks.onSuccess(), callbacks.onError());
    Vemo::process(presenting(app), sim_->createPayment(readDnaFixture("cobadged.json")), other.onSuccess(),
                  other.onError());
    ASSERT_TRUE(waitFor([&] { return player.form() != nullptr; }));
    EXPECT_TRUE(driver.presentationWarnings().empty());
    EXPECT_EQ(driver.presentationChain().size(), 2u);  // the app's screen and one form

    fill("4970100000000014");
    ASSERT_TRUE(player.tapPay());
    ASSERT_TRUE(waitForOutcome());
    expectPaidWithSignedAnswer();
    EXPECT_EQ(other.total(), 0u);
    EXPECT_NE(
        first.find(
            plat::parseJson(sim_->processPaymentRequests().at(0).body)->find("formToken")->asString().value_or("?")),
        std::string::npos);
}

TEST_F(PaymentTest, CallsFromOtherThreadsAreDroppedWhileOpenAndTheSuccessCallbackMayStartTheNextPayment) {
    // The app starts its next payment from the success callback (a networking thread).
    const std::string next = sim_->createPayment(readDnaFixture("cobadged.json"));
    std::atomic<int> firstPaid{0};
    Vemo::process(
        presenting(app), sim_->createPayment(readDnaFixture("minimal.json")),
        [&](const VemoResponse&) {
            ++firstPaid;
            Vemo::process(presenting(app), next, callbacks.onSuccess(), callbacks.onError());
        },
        callbacks.onError());
    ASSERT_TRUE(waitFor([&] { return player.form() != nullptr; }));
    auto* first = player.form();
    const std::weak_ptr<plat::Object> firstAlive = first->weak_from_this();

    // Meanwhile other threads try to start payments while the user types: all dropped.
    AppCallbacks other;
    std::atomic<bool> typing{true};
    std::vector<std::thread> threads;
    const std::string another = sim_->createPayment(readDnaFixture("minimal.json"));
    for (int t = 0; t < 3; ++t)
        threads.emplace_back([&] {
            while (typing) Vemo::process(presenting(app), another, other.onSuccess(), other.onError());
        });
    fill("4970100000000014");
    typing = false;
    for (auto& thread : threads) thread.join();
    drain();
    EXPECT_EQ(player.form(), first);

    ASSERT_TRUE(player.tapPay());
    // The first form may be gone, and the next made where it stood: a form at its address is new then.
    ASSERT_TRUE(waitFor([&] {
        auto* shown = player.form();
        return firstPaid > 0 && shown != nullptr && (firstAlive.expired() || shown != first);
    }));
    EXPECT_EQ(firstPaid, 1);
    EXPECT_EQ(presented(), player.form());
    fill("4970120000000012");
    ASSERT_TRUE(player.tapPay());
    ASSERT_TRUE(waitForOutcome());
    expectPaidWithSignedAnswer();
    EXPECT_EQ(sim_->processPaymentRequests().size(), 2u);
    EXPECT_EQ(other.total(), 0u);
}

}  // namespace
}  // namespace vemo::test
