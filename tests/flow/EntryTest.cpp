// The entry class: initialisation and its options, the guards of process, decoding failures,
// payments that cannot be shown, the selector's road and cancellation, the refusal of a second
// payment and the privacy cover.

#include <functional>
#include <string>

#include "platform/dispatch/MainLoop.h"
#include "platform/testing/FakeCardsRecognizer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/View.h"
#include "sdk/Engine/EngineHandler.h"
#include "sdk/Engine/PaymentForm/PaymentFormViewController.h"
#include "sdk/Engine/PaymentForm/Renderer/PANRenderer.h"
#include "sdk/Engine/PaymentForm/Renderer/TokenPANRenderer.h"
#include "sdk/Engine/PaymentSelector/PaymentSelectorViewController.h"
#include "tests/flow/FlowFixture.h"
#include "tests/support/PaymentPlayer.h"
#include "tests/support/PaymentSelectorTestAccess.h"

namespace vemo::test {
namespace {

using namespace plat::ui;

// The fixture's `process` empties the main queue before it returns, so a test may read `callbacks`
// and `presented()` straight after it. A test that calls `Vemo::process` directly has to call
// `drain()` itself before it looks.
class EntryTest : public FlowFixture {};

// Turns a throw into a value: the code of a thrown `VemoError`, or "" when the call returns
// normally. An exception of another type is not caught here and fails the test.
template <class F> std::string thrownCode(F&& call) {
    try {
        call();
    } catch (const VemoError& error) {
        return error.errorCode();
    }
    return "";
}

TEST_F(EntryTest, InitializeChecksTheKeyAndKeepsItThroughAnUnknownServer) {
    // The screen is null and both callbacks are empty, so getting MOB_002 shows that the missing
    // key is what process complains about first. This guard throws to the caller and does not go
    // through the error callback.
    EXPECT_EQ(thrownCode([] { Vemo::process(nullptr, "{}", {}, {}); }), "MOB_002");
    EXPECT_EQ(thrownCode([] { Vemo::initialize("not a key"); }), "MOB_001");
    EXPECT_EQ(thrownCode([] { Vemo::process(nullptr, "{}", {}, {}); }), "MOB_002");  // still nothing kept
    // A key of the right shape but longer than any key: refused before it is kept or reported.
    const std::string longKey = "12345678:testpublickey_" + std::string(1024, 'k');
    // The prefix has 23 characters, so this key is 1047 long.
    EXPECT_EQ(thrownCode([&] { Vemo::initialize(longKey); }), "MOB_001");
    EXPECT_EQ(thrownCode([] { Vemo::process(nullptr, "{}", {}, {}); }), "MOB_002");
    // Three refused calls to process and two refused keys have left no reporting client behind, so
    // there is nothing through which a refused key could have been sent.
    EXPECT_TRUE(env->errorReporting().clients().empty());

    // An unlisted server throws, but the key is kept: process is accepted afterwards.
    EXPECT_EQ(thrownCode([] {
                  Vemo::initialize(kFlowPublicKey, {{std::string(Vemo::apiServerName), std::string("nowhere")}});
              }),
              "MOB_011");
    // Unreadable text is used on purpose: "" means that the key guard let the call through, and
    // the single callback counted next means that it got as far as decoding. A decoding failure is
    // delivered to the callback, never thrown.
    EXPECT_EQ(thrownCode([&] { process("not json"); }), "");
    EXPECT_EQ(callbacks.total(), 1u);

    // A later bad key keeps the earlier one in force.
    EXPECT_EQ(thrownCode([] { Vemo::initialize("bad"); }), "MOB_001");
    EXPECT_EQ(thrownCode([&] { process("not json"); }), "");
    EXPECT_EQ(Vemo::getFormTokenVersion(), 3);
}

TEST_F(EntryTest, DecodingFailuresReachTheErrorCallbackOnMainAndShowNothing) {
    // The scanning option is given as text here, and initialize takes it without throwing. A value
    // of the wrong type is not an error at this point.
    Vemo::initialize(kFlowPublicKey, {{std::string(Vemo::cardScanningEnabled), std::string("true")}});
    // An empty `detail` is an expectation too: an error sent by the server keeps the server's own
    // code and message and carries no detail code of the library.
    struct Case {
        const char* name;
        std::string answer;
        const char* code;
        const char* detail;
    } cases[] = {
        {"not JSON", "<html>", "MOB_003", "MOB_DETAIL_002"},
        {"no formToken", R"({"answer":{}})", "MOB_003", "MOB_DETAIL_002"},
        {"bad checksum", R"({"answer":{"formToken":"01xxxxxxxxxxxxxxxxxxxxxxxxxeyJ9ZZ01"}})", "MOB_003",
         "MOB_DETAIL_001"},
        {"server error", R"({"answer":{"errorCode":"INT_905","errorMessage":"invalid key"}})", "INT_905", ""},
        {"unknown platform",
         testing::FormTokenBuilder::createPaymentAnswer(
             testing::FormTokenBuilder::build(readDnaFixture("minimal.json"), "ZZ")),
         "MOB_999", "MOB_DETAIL_007"},
    };
    for (const auto& c : cases) {
        // Errors pile up over the cases, so each case compares with the count before it. The
        // ASSERT on the new count must come before `back()`, which is undefined on an empty
        // vector.
        const size_t before = callbacks.errors.size();
        process(c.answer);
        ASSERT_EQ(callbacks.errors.size(), before + 1) << c.name;
        const auto& got = callbacks.errors.back();
        EXPECT_EQ(got.error.errorCode(), c.code) << c.name;
        EXPECT_EQ(got.error.detailErrorCode(), c.detail) << c.name;
        // No response accompanies a decoding failure, not even for INT_905, where the server did
        // send readable JSON.
        EXPECT_FALSE(got.response) << c.name;
        EXPECT_TRUE(got.onMain) << c.name;
        EXPECT_EQ(presented(), nullptr) << c.name;
    }
    EXPECT_TRUE(callbacks.successes.empty());
}

TEST_F(EntryTest, APaymentThatCannotBeShownEndsOnceWithItsReasonAndTheNextOneOpens) {
    Vemo::initialize(kFlowPublicKey);
    const std::string answer = answerFor(readDnaFixture("minimal.json"));
    auto blocker = std::make_shared<plat::ui::ViewController>();
    // Each case runs in a fixed order: `arrange`, process, drain, `repair`, and then a normal
    // payment. The repair must restore the app's screen fully, because that second payment is
    // presented from it.
    struct Case {
        const char* detail;
        // Breaks the presentation and returns the screen handed to process; `repair` undoes it.
        std::function<plat::Ref<plat::ui::ViewController>()> arrange;
        std::function<void()> repair;
        bool beforeProcessReturns;  // the callback runs inside the process call
    } cases[] = {
        {"NO_MAIN_LOOP",
         [&] {
             // Without a main loop there is no queue to hand the failure to, so this is the one
             // case whose callback is expected before process returns.
             plat::MainLoop::detach();
             return app;
         },
         [] { plat::MainLoop::attachToCurrentThread(); }, true},
        {"NO_WINDOW",
         [&] {
             // Both ways to a screen are closed: the key window has no root, and the empty
             // reference returned below gives process no screen either.
             window->setRootViewController(nullptr);
             return plat::Ref<plat::ui::ViewController>();
         },
         [&] { window->setRootViewController(app); }, false},
        {"SCREEN_NOT_PRESENTED",
         [&] {
             // The app's screen is already presenting another one, so the payment form cannot be
             // presented from it.
             app->present(blocker, false);
             return app;
         },
         [&] { app->dismiss(false); }, false},
    };
    PaymentPlayer player(driver);
    for (const auto& c : cases) {
        // Each round adds two errors, the failed presentation and the quit that follows, so
        // `before` is 0, 2 and 4. In the second round the count stays 2 when process returns, is 3
        // after the drain and 4 after the quit.
        const size_t before = callbacks.errors.size();
        // Called directly because the fixture's `process` would use the app's screen and drain at
        // once, which would hide whether the callback ran inside the call.
        Vemo::process(presenting(c.arrange()), answer, callbacks.onSuccess(), callbacks.onError());
        EXPECT_EQ(callbacks.errors.size(), before + (c.beforeProcessReturns ? 1 : 0)) << c.detail;
        drain();
        // Repaired before the assertions: a failing ASSERT leaves the test at once, and the
        // teardown would then drain with the main loop still detached.
        c.repair();
        ASSERT_EQ(callbacks.errors.size(), before + 1) << c.detail;
        const VemoError& error = callbacks.errors.back().error;
        EXPECT_EQ(error.errorCode(), "MOB_999") << c.detail;
        EXPECT_EQ(error.errorMessage(), "Unexpected error") << c.detail;
        EXPECT_EQ(error.detailErrorCode(), c.detail);
        EXPECT_FALSE(error.detailErrorMessage().empty()) << c.detail;
        EXPECT_TRUE(error.isTechnicalError()) << c.detail;
        EXPECT_EQ(player.form(), nullptr) << c.detail;

        // The next payment is not refused: its form opens, and quitting it ends it as usual.
        process(answer);
        ASSERT_NE(dynamic_cast<PaymentFormViewController*>(presented()), nullptr) << c.detail;
        ASSERT_TRUE(player.quit()) << c.detail;
        drain();
        ASSERT_EQ(callbacks.errors.size(), before + 2) << c.detail;
        EXPECT_EQ(callbacks.errors.back().error.errorCode(), "MOB_009") << c.detail;
        // The callback has already arrived after a drain alone. The screen's departure is checked
        // only once a second has been let pass.
        advance(1.0);
        EXPECT_EQ(presented(), nullptr) << c.detail;
    }
    EXPECT_TRUE(callbacks.successes.empty());
}

TEST_F(EntryTest, TheFirstScreenFollowsTheSavedCardsAndCategories) {
    Vemo::initialize(kFlowPublicKey);
    enum class First { selector, cardForm, savedCardForm };
    using Edit = std::function<void(plat::Dict&)>;
    // Narrows an edit to the "tokens" dictionary of the description, so that a case can change
    // `forced` or `cards` without repeating the lookup.
    const auto tokens = [](const std::function<void(plat::Dict&)>& edit) {
        return [edit](plat::Dict& root) { edit(testing::dictAt(root, "tokens")); };
    };
    const auto oneCategory = [](plat::Dict& root) { testing::dictAt(root, "categories").erase("creditCards"); };
    struct Case {
        const char* name;
        Edit edit;
        First first;
    };
    // The selector appears when there is something to choose: saved cards, or more than one
    // category. `forced` overrides this and goes straight to a form, so with two categories and no
    // cards the result is the selector without `forced` and the card form with it.
    const Case cases[] = {
        {"saved cards", [](plat::Dict&) {}, First::selector},
        {"two categories, no saved cards", [](plat::Dict& root) { root.erase("tokens"); }, First::selector},
        {"forced saved card", tokens([](plat::Dict& t) { t["forced"] = true; }), First::savedCardForm},
        {"forced, no saved cards", tokens([](plat::Dict& t) {
             t["forced"] = true;
             t.erase("cards");
         }),
         First::cardForm},
        {"one category, no saved cards",
         [&](plat::Dict& root) {
             oneCategory(root);
             root.erase("tokens");
         },
         First::cardForm},
        {"one category and saved cards", oneCategory, First::selector},
        {"no categories, no saved cards",
         [](plat::Dict& root) {
             root.erase("categories");
             root.erase("tokens");
         },
         First::cardForm},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t ended = callbacks.total();
        process(answerFor(testing::editedDna("full.json", c.edit)));
        ASSERT_NE(presented(), nullptr);
        if (c.first == First::selector) {
            auto* selector = dynamic_cast<PaymentSelectorViewController*>(presented());
            ASSERT_NE(selector, nullptr);
            EXPECT_EQ(selector->modalPresentationStyle(), ModalPresentationStyle::overCurrentContext);
            // Leaving the selector takes two steps, the button and then "Yes" in the alert, while
            // the card form below ends on a single tap.
            ASSERT_TRUE(driver.tap(*parts(*selector).btnCancelPaymentSelector()));
            ASSERT_TRUE(driver.tapAlertAction("Yes"));
        } else {
            auto* form = dynamic_cast<PaymentFormViewController*>(presented());
            ASSERT_NE(form, nullptr);
            ASSERT_TRUE(form->panRender());
            // Both card forms are the same controller class, so the renderer tells them apart.
            // Comparing two booleans checks both directions: a plain card form must not have a
            // `TokenPANRenderer`.
            EXPECT_EQ(std::dynamic_pointer_cast<TokenPANRenderer>(form->panRender()) != nullptr,
                      c.first == First::savedCardForm);
            EXPECT_EQ(form->modalPresentationStyle(), ModalPresentationStyle::fullScreen);
            ASSERT_TRUE(driver.tap(*form->btnQuitPaymentView()));
        }
        drain();
        // The first drain runs what the tap queued, this cuts short the animations that started,
        // and the second drain runs whatever their completion queued. The payment's end and the
        // empty screen are checked only after all three.
        driver.cutShortAnimations(*window);
        drain();
        ASSERT_EQ(callbacks.total(), ended + 1);  // quitting the first screen ends the payment
        EXPECT_EQ(callbacks.errors.back().error.errorCode(), "MOB_009");
        EXPECT_EQ(presented(), nullptr);
    }
}

TEST_F(EntryTest, OnlyABooleanTrueOffersTheCardScanOnTheCardForm) {
    // With a recognizer available the option alone decides the outcome. Without one, the four
    // cases that expect no scan could pass for the wrong reason.
    plat::FakeCardsRecognizerClass::install(env->frameworks());
    struct Case {
        const char* name;
        std::optional<Vemo::OptionValue> option;
        bool offered;
    };
    const Case cases[] = {
        {"absent", std::nullopt, false},
        {"the text \"true\"", std::string("true"), false},
        {"the number 1", std::int64_t{1}, false},
        {"false", false, false},
        {"true", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Vemo::Options options;
        // For "absent" the key is left out of the map altogether, which is a different input from
        // a stored `false`.
        if (c.option) options.emplace(std::string(Vemo::cardScanningEnabled), *c.option);
        // Initialising again within one process is allowed, and the latest options count: the last
        // case turns the scan on after four that left it off.
        Vemo::initialize(kFlowPublicKey, options);
        const size_t ended = callbacks.total();
        process(answerFor(readDnaFixture("minimal.json")));
        auto* form = dynamic_cast<PaymentFormViewController*>(presented());
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(form->panRender());
        EXPECT_EQ(form->panRender()->isPayCardIncluded(), c.offered);
        ASSERT_TRUE(driver.tap(*form->btnQuitPaymentView()));  // ends this payment before the next case
        drain();
        driver.cutShortAnimations(*window);
        drain();
        ASSERT_EQ(callbacks.total(), ended + 1);
        EXPECT_EQ(callbacks.errors.back().error.errorCode(), "MOB_009");
    }
}

TEST_F(EntryTest, TheSelectorRefusesASecondPaymentCoversTheWindowAndEndsWithCancellation) {
    Vemo::initialize(kFlowPublicKey);
    process(answerFor(readDnaFixture("full.json")));  // saved cards: the selector first
    auto* selector = dynamic_cast<PaymentSelectorViewController*>(presented());
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->modalPresentationStyle(), ModalPresentationStyle::overCurrentContext);

    // A second payment while this one is open is dropped without a word.
    AppCallbacks other;
    // The second payment has its own callbacks, so that a stray result shows up in `other` and
    // cannot be mistaken for the first payment's.
    Vemo::process(presenting(app), answerFor(readDnaFixture("minimal.json")), other.onSuccess(), other.onError());
    drain();
    EXPECT_EQ(presented(), selector);

    // The privacy cover goes on top of the key window and only it is taken away again.
    auto hostView = View::make({0, 0, 10, 10});
    // The host's view deliberately carries the same tag as the cover. Removing the cover by
    // looking up its tag could take away the host's view instead.
    hostView->setTag(777);
    window->addSubview(hostView);
    driver.resignActive();
    ASSERT_FALSE(window->subviews().empty());
    // The last subview is the topmost one. The reference is kept so that the cover can still be
    // asked for its superview after its removal.
    auto cover = window->subviews().back();
    EXPECT_EQ(cover->tag(), 777);
    EXPECT_NE(cover, hostView);
    EXPECT_EQ(cover->backgroundColor(), Color::white());
    driver.becomeActive();
    EXPECT_EQ(hostView->superview(), window.get());
    EXPECT_EQ(cover->superview(), nullptr);

    // Quitting the selector ends the payment with MOB_009 on the main queue.
    ASSERT_TRUE(driver.tap(*parts(*selector).btnCancelPaymentSelector()));
    ASSERT_TRUE(driver.tapAlertAction("Yes"));
    drain();
    ASSERT_EQ(callbacks.errors.size(), 1u);
    EXPECT_EQ(callbacks.errors[0].error.errorCode(), "MOB_009");
    EXPECT_FALSE(callbacks.errors[0].error.isTechnicalError());
    EXPECT_TRUE(callbacks.errors[0].onMain);
    EXPECT_EQ(other.total(), 0u);

    // Nothing open any more: no cover, and a new payment is accepted.
    const size_t views = window->subviews().size();
    driver.resignActive();
    EXPECT_EQ(window->subviews().size(), views);
    driver.becomeActive();
    process(answerFor(readDnaFixture("full.json")));
    EXPECT_NE(dynamic_cast<PaymentSelectorViewController*>(presented()), nullptr);
}

TEST_F(EntryTest, RepeatedResignNoticesAddOneCoverThatBecomingActiveRemoves) {
    Vemo::initialize(kFlowPublicKey);
    process(answerFor(readDnaFixture("full.json")));
    ASSERT_NE(dynamic_cast<PaymentSelectorViewController*>(presented()), nullptr);
    // Counts by tag, adding each comparison as 0 or 1. This is reliable here because the test adds
    // no view of its own with that tag.
    const auto covers = [&] {
        size_t count = 0;
        for (const auto& view : window->subviews()) count += view->tag() == EngineHandler::kSecurityViewTag;
        return count;
    };
    // Two notices with no activation between them. If each added a cover, the single activation
    // below could leave one over the app's window.
    driver.resignActive();
    driver.resignActive();
    EXPECT_EQ(covers(), 1u);
    driver.becomeActive();
    EXPECT_EQ(covers(), 0u);
}

}  // namespace
}  // namespace vemo::test
