// How each answer ends: closing errors, errors shown on the form, success, 3-D Secure page and its
// messages, cancellation; on which thread the screen and the app are reached.
#include "platform/dispatch/MainQueue.h"
#include "sdk/Engine/PaymentForm/Generator/PaymentOutcome.h"
#include "tests/generator/GeneratorFixture.h"

#include <future>
#include <optional>
#include <thread>
#include <utility>

namespace vemo::gentest {
namespace {

using OutcomeFlow = GeneratorFixture;

// Plays the ways a payment can end against a fake screen and checks which calls the screen and the
// app received, in which order and on which thread. A typical test opens the form with generate(),
// reports an answer from a second thread standing in for the networking queue, joins it, then
// calls env_->drain() to run the work queued for main. Checks made before drain() therefore pin
// what the reporting thread did itself, and checks after it pin what main did. The screen, the
// configuration and the recorded outcomes are fixture members shared by the helpers, so a test
// that loops over cases must renew or clear them.
class CancelRecorder : public PaymentFormGeneratorDelegate {
public:
    void didPaymentCancelSelected() override { ++calls; }
    int calls = 0;
};

TEST_F(OutcomeFlow, ClosingErrorsDismissThenReachTheAppOnMain) {
    // INT_42 stands for the codes matched by prefix and must stay last: the event checks after the
    // loop read the newest event, which belongs to the last code.
    for (const char* code : {"MOB_008", "MOB_009", "MOB_999", "MOB_010", "PSP_108", "MOB_005", "MOB_012", "INT_42"}) {
        // A new screen and a new outcome store for each code, set before the generator is made, so
        // that the exact call list and the single error below belong to this code alone.
        screen_ = FakeFormScreen::make();
        outcomes_ = std::make_shared<Outcomes>();
        auto generator = makeCardGenerator();
        generator->generate();
        // Both values are planted only so that the checks after the join can show them gone. They
        // are cleared on the reporting thread, before main has run anything.
        config_->setInstructionResult(plat::Dict{{"k", "v"}});
        config_->setEcsPaymentId("pay-1");
        std::thread network([&] {
            generator->onErrorCompletion(VemoError(code, "server says", "", "", false), plat::Dict{{"a", 1}});
        });
        network.join();
        EXPECT_FALSE(config_->instructionResult()) << code;
        EXPECT_FALSE(config_->ecsPaymentId()) << code;
        EXPECT_EQ(outcomes_->total(), 0u) << code << ": nothing before the main queue runs";
        env_->drain();
        // The first three calls come from opening the form, the last three from the error. The
        // order is part of the check: overlay down, then dismissal, and only then the reference
        // cleaned.
        EXPECT_EQ(screen_->calls(),
                  (std::vector<std::string>{"setDelegate", "setHeader", "setPanRender", "hideLoadingView",
                                            "dismissPaymentFormView", "cleanPaymentFormReference"}))
            << code;
        ASSERT_EQ(outcomes_->errors.size(), 1u) << code;
        EXPECT_EQ(outcomes_->errors[0].error.errorCode(), code);
        EXPECT_TRUE(outcomes_->errors[0].onMain);
        ASSERT_TRUE(outcomes_->errors[0].response);
        // The answer given to onErrorCompletion travels on to the app: {"a", 1} comes back as JSON
        // text indented by two spaces.
        EXPECT_EQ(outcomes_->errors[0].response->getResponseDataString(), "{\n  \"a\": 1\n}");
        EXPECT_FALSE(generator->isPaymentFormOpen());
        EXPECT_TRUE(screen_->offMainCalls().empty());
    }
    auto all = events();
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.back().message, "An internal error has occurred when calling processPayment");
    EXPECT_EQ(all.back().extras.at("errorCode"), "INT_42");
    EXPECT_EQ(all.back().extras.at("errorMessage"), "server says");
}

TEST_F(OutcomeFlow, OtherErrorsStayOnTheFormWithTheComposedMessage) {
    auto generator = makeCardGenerator();
    generator->generate();
    // The brand puts the card's fields on the form, so that a PSP_002 error has a field to mark.
    generator->didBrandIdentificationSuccess(brand("VISA"));
    struct Case {
        VemoError error;
        std::string message;
        std::optional<std::string> marked;
    };
    // The field to mark is read from the detail message: "invalid parameter: cardHolderName (x)"
    // marks cardHolderName, and the server's name "Code" becomes securityCode. The code int_5
    // keeps the form open because the closing prefix INT_ is case-sensitive. An error with neither
    // a known code nor a message gives an empty text, yet showMessageView is still called.
    const std::vector<Case> cases = {
        {VemoError("MOB_006", "Network is not available", "", "", true),
         "No network connection (MOB_006)\nPlease try again.", std::nullopt},
        {VemoError("PSP_002", "bad", "", "invalid parameter: cardHolderName (x)", false),
         "A field has an invalid value (PSP_002)\nPlease try again.", "cardHolderName"},
        {VemoError("PSP_002", "bad", "", "invalid parameter: Code (x)", false),
         "A field has an invalid value (PSP_002)\nPlease try again.", "securityCode"},
        {VemoError("int_5", "Lower case", "", "", false), "Lower case (int_5)\nPlease try again.", std::nullopt},
        {VemoError("PSP_777", "", "", "", false), "", std::nullopt},
    };
    for (const auto& c : cases) {
        screen_->clearCalls();
        generator->onErrorCompletion(c.error, std::nullopt);
        env_->drain();
        auto calls = screen_->calls();
        // The mark has to come after cleanUIElements and before setFocusForFirstInvalid, so that
        // cleaning does not wipe it and the focus can find it. The overlay is hidden twice, and
        // the exact comparison counts both calls.
        std::vector<std::string> expected = {"hideLoadingView", "cleanUIElements", "hideLoadingView"};
        if (c.marked) expected.push_back("setRendererError " + *c.marked);
        expected.push_back("showMessageView");
        expected.push_back("setFocusForFirstInvalid");
        EXPECT_EQ(calls, expected) << c.error.errorCode();
        EXPECT_EQ(screen_->messages.back(), c.message);
        EXPECT_TRUE(generator->isPaymentFormOpen());
    }
    EXPECT_EQ(outcomes_->total(), 0u);
}

// Unlike an error, a success reaches the app directly on the reporting thread, and only the work
// on the screen waits for main.
TEST_F(OutcomeFlow, SuccessCallsTheAppOnItsQueueAndTearsTheScreenDownOnMain) {
    auto generator = makeCardGenerator();
    generator->generate();
    std::thread network([&] {
        // The engine handler lets the generator go on this queue once the app has been called.
        auto held = std::move(generator);
        held->onSuccessCompletion(plat::Any(plat::Dict{{"qx-answer", "{}"}}));
    });
    network.join();
    // Recorded after the join and before any drain, which proves that the callback did not wait
    // for the main queue.
    ASSERT_EQ(outcomes_->successes.size(), 1u);
    EXPECT_FALSE(outcomes_->successOnMain[0]);
    EXPECT_EQ(screen_->count("dismissPaymentFormView"), 0u);
    env_->drain();
    EXPECT_EQ(screen_->count("dismissPaymentFormView"), 1u);
    // Dismissal must happen exactly once, while cleaning may be repeated.
    EXPECT_GE(screen_->count("cleanPaymentFormReference"), 1u);
    EXPECT_TRUE(screen_->offMainCalls().empty());
}

// The app's success completion runs on the networking queue after the dismissal was queued, and
// the main queue may dismiss and drop the screen before that completion returns: the screen (its
// views, the 3-D Secure web view and its engine are main-thread only) is still let go on main.
TEST_F(OutcomeFlow, SuccessLetsTheScreenGoOnMainWhenMainDismissedItFirst) {
    // Three states are needed: empty means the screen was never released, while true and false
    // tell the thread of the release. A plain bool would confuse a leak with a release on the
    // wrong thread.
    auto releasedOnMain = std::make_shared<std::optional<bool>>();
    // The slot hands its reference over through std::exchange and keeps null, so the test itself
    // never keeps the screen alive and the release is decided by the generator's side alone.
    auto slot = std::make_shared<plat::Ref<FakeFormScreen>>(FakeFormScreen::make());
    (*slot)->onRelease = [releasedOnMain] { *releasedOnMain = plat::MainQueue::isMainThread(); };
    // Two signals force the order: `completing` tells that the app's callback has started,
    // `dismissed` lets it return once main has drained.
    std::promise<void> completing, dismissed;
    std::shared_future<void> dismissedSeen = dismissed.get_future().share();
    auto generator = PaymentFormCardGenerator::create(
        dna_, config_,
        [&completing, dismissedSeen](const VemoResponse&) {
            completing.set_value();
            // Holds the networking thread inside the callback, so whatever the outcome still
            // references there outlives main's own reference to the screen.
            dismissedSeen.wait();
        },
        errorCompletion(), [slot] { return plat::Ref<PaymentFormScreen>(std::exchange(*slot, nullptr)); });
    generator->generate();
    std::thread network([&] { generator->onSuccessCompletion(plat::Any(plat::Dict{})); });
    // Without this wait the drain could run before the dismissal is queued, and the order under
    // test would not occur.
    completing.get_future().wait();
    env_->drain();  // the dismissal, while the networking queue is still in the outcome
    dismissed.set_value();
    network.join();
    ASSERT_TRUE(releasedOnMain->has_value()) << "the screen was not let go";
    EXPECT_TRUE(**releasedOnMain) << "the networking queue let the screen go";
}

// The 3-D Secure page's load asks for the screen on the networking queue (`paymentForm()`), and
// main may end the payment and let the form go while the load holds that reference: the load's
// copy is then the last one, and the screen must still go on main. Held here from where the load
// takes it until main has let the form go.
TEST_F(OutcomeFlow, AuthenticationLetsTheScreenGoOnMainWhenMainLetTheFormGoFirst) {
    auto releasedOnMain = std::make_shared<std::optional<bool>>();
    auto slot = std::make_shared<plat::Ref<FakeFormScreen>>(FakeFormScreen::make());
    (*slot)->onRelease = [releasedOnMain] { *releasedOnMain = plat::MainQueue::isMainThread(); };
    auto generator = PaymentFormCardGenerator::create(dna_, config_, successCompletion(), errorCompletion(), [slot] {
        return plat::Ref<PaymentFormScreen>(std::exchange(*slot, nullptr));
    });
    generator->generate();
    std::promise<void> taken, formLetGo;
    std::thread network([&] {
        {
            // The inner block ends this copy before the answer is handed over below. By then main
            // has closed the form, so this is the release that must be passed on to main.
            auto held = generator->paymentForm();  // what the load takes on this queue
            taken.set_value();
            formLetGo.get_future().wait();
        }
        // Handed over only after the payment has ended, so the page's load meets a generator whose
        // form is already gone.
        generator->onAuthenticationRequiredCompletion(plat::Dict{{"value", plat::Dict{}}});
    });
    taken.get_future().wait();
    generator->didAuthenticationLibraryError("challenge failed");  // the page ends the payment
    env_->drain();  // dismissed, cleaned and let go by main
    ASSERT_EQ(outcomes_->errors.size(), 1u);
    EXPECT_FALSE(generator->isPaymentFormOpen());
    formLetGo.set_value();
    network.join();
    // A second drain is needed because a release asked for on the networking thread has to travel
    // through the main queue before onRelease can run there.
    env_->drain();
    ASSERT_TRUE(releasedOnMain->has_value()) << "the screen was not let go";
    EXPECT_TRUE(**releasedOnMain) << "the networking queue let the screen go";
}

TEST_F(OutcomeFlow, ReleasedOnTheNetworkQueueWithTheFormOpenCleansOnMain) {
    auto generator = makeCardGenerator();
    generator->generate();
    // Drops the test's reference on the other thread with no outcome reported, so the cleaning can
    // only come from the generator's own end.
    std::thread network([&] { generator.reset(); });
    network.join();
    env_->drain();
    EXPECT_EQ(screen_->count("cleanPaymentFormReference"), 1u);
    EXPECT_TRUE(screen_->offMainCalls().empty());
}

TEST_F(OutcomeFlow, AuthenticationPageLoadedShownOnlyWhenAskedAndPageErrorsEndWithMob999) {
    auto generator = makeCardGenerator();
    generator->generate();
    // The html value holds a closing script tag and the line separator U+2028, two sequences that
    // can break a script when written raw into a page.
    const plat::Dict answer = {
        {"value", plat::Dict{{"target", plat::Dict{{"visible", true}, {"width", 400}, {"height", 600}}},
                             {"html", "</script>\u2028"}}}};
    std::thread network([&] { generator->onAuthenticationRequiredCompletion(answer); });
    network.join();
    env_->drain();
    ASSERT_EQ(screen_->pages.size(), 1u);
    EXPECT_NE(screen_->pages[0].find("\\u003c\\/script\\u003e\\u2028"), std::string::npos);
    EXPECT_EQ(screen_->pages[0].find("</script>\u2028"), std::string::npos);
    ASSERT_TRUE(screen_->authViewSize);
    EXPECT_EQ(*screen_->authViewSize, (std::pair<double, double>{400, 600}));
    EXPECT_TRUE(screen_->offMainCalls().empty());

    screen_->clearCalls();
    // A value that is not a dictionary has no target and so asks for no display. The page is
    // loaded all the same.
    generator->onAuthenticationRequiredCompletion(plat::Dict{{"value", "x"}});
    env_->drain();
    EXPECT_EQ(screen_->calls(), std::vector<std::string>{"loadAuthWebViewContent"});  // hidden, overlay stays

    generator->didAuthenticationLibraryError("challenge failed");
    env_->drain();
    ASSERT_EQ(outcomes_->errors.size(), 1u);
    const VemoError& error = outcomes_->errors[0].error;
    // The code and message are fixed for errors of the page; the page's own text travels in the
    // detail message, and there is no server answer to pass on.
    EXPECT_EQ(error.errorCode(), "MOB_999");
    EXPECT_EQ(error.errorMessage(), "Unexpected error");
    EXPECT_EQ(error.detailErrorCode(), "Unexpected error in 3DS auth");
    EXPECT_EQ(error.detailErrorMessage(), "challenge failed");
    EXPECT_TRUE(error.isTechnicalError());
    EXPECT_FALSE(outcomes_->errors[0].response);
    auto all = events();
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.back().message, "3DS2 authentication JS library call unexpected method onError()");
    EXPECT_EQ(all.back().extras.at("Error result"), "challenge failed");

    generator->didAuthenticationLibraryError("again");  // the payment has ended: no second callback
    env_->drain();
    EXPECT_EQ(outcomes_->errors.size(), 1u);
}

// Points the fixture at a bundle without the 3-D Secure page, so that loading the page fails.
class WithoutPage : public GeneratorFixture {
protected:
    std::string bundleDirectory() const override {
        return std::string(VEMO_TEST_FIXTURES_DIR) + "/generator/NoPage.bundle";
    }
};

TEST_F(WithoutPage, MissingPageEndsWithMob999AndTakesTheOverlayDown) {
    auto generator = makeCardGenerator();
    generator->generate();
    // The overlay is raised first; otherwise finding it down at the end would prove nothing.
    screen_->showLoadingView();
    generator->onAuthenticationRequiredCompletion(plat::Dict{{"value", plat::Dict{}}});
    env_->drain();
    EXPECT_FALSE(screen_->loadingUp);
    EXPECT_TRUE(screen_->pages.empty());
    ASSERT_EQ(outcomes_->errors.size(), 1u);
    EXPECT_EQ(outcomes_->errors[0].error.errorCode(), "MOB_999");
    EXPECT_EQ(screen_->count("dismissPaymentFormView"), 1u);
    auto all = events();
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.back().message, "Invalid 3DS js library answer.");
}

TEST_F(OutcomeFlow, CancellationCleansTheScreenAndTellsTheOwner) {
    auto generator = makeCardGenerator();
    auto owner = std::make_shared<CancelRecorder>();
    generator->delegate = owner;
    generator->generate();
    // Called on main with no drain afterwards, so cleaning and the delegate's call are expected
    // before this returns. The generator cleans its reference but asks for no dismissal.
    generator->didCancelPaymentSelected();
    EXPECT_EQ(screen_->count("cleanPaymentFormReference"), 1u);
    EXPECT_EQ(screen_->count("dismissPaymentFormView"), 0u);
    EXPECT_EQ(owner->calls, 1);
}

}  // namespace
}  // namespace vemo::gentest
