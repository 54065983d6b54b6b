/*
 * Drives the payment form's authentication panel through a loaded screen: the web view and its
 * overlay, the script messages a page may send, and the notice shown while a page waits for its
 * server. A typical test loads the screen, loads a page into the panel, feeds messages or page
 * events in by hand and compares the calls the delegate recorded. Order matters: messages count
 * once a page has been loaded, and work queued on the main queue shows its effect after `drain` or
 * `advance`. Checks placed before a drain therefore pin down what has not happened yet.
 */
#include "FormFixture.h"

#include <algorithm>

#include "platform/foundation/LocaleSettings.h"
#include "platform/testing/ProcessState.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/web/UserContentController.h"
#include "sdk/Model/Payment.h"

namespace vemo::test {
namespace {

using plat::Any;
using plat::Dict;
using plat::Weak;
namespace ui = plat::ui;
namespace web = plat::web;

class AuthWebViewTest : public FormTest {
protected:
    // Goes through `screen` on each call, so a screen must exist first, and a test that loads
    // another screen gets that one's panel.
    AuthenticationPanel& panel() { return screen->authenticationPanel(); }
};

// Two screens are made to prove that the payment data and the content controller belong to one
// screen and are not shared between them.
TEST_F(AuthWebViewTest, FreshScreenHoldsItsDefaults) {
    auto a = PaymentFormViewController::make();
    auto b = PaymentFormViewController::make();
    EXPECT_TRUE(a->autoFocusEnabled());
    EXPECT_FALSE(a->cardScan().isRecognizerViewOpen());
    EXPECT_TRUE(a->renderList().empty());
    EXPECT_TRUE(a->authenticationPanel().userAgent().empty());
    EXPECT_EQ(AuthenticationPanel::kWebViewTag, 888);
    EXPECT_EQ(a->paymentData()->paymentInfoDict, (std::map<std::string, std::string>{{"brand", "DEFAULT"}}));
    EXPECT_NE(a->paymentData(), b->paymentData());
    EXPECT_NE(a->authenticationPanel().contentController(), b->authenticationPanel().contentController());
    // `view()` was not called on this screen, so the set-up that builds the web view has not run.
    EXPECT_EQ(a->authenticationPanel().webView(), nullptr);
}

TEST_F(AuthWebViewTest, SetUpBuildsOneHiddenWebViewAndReadsTheUserAgent) {
    // Set before the screen loads, because loading starts the question that the drain below
    // answers.
    web::WebView::setUserAgent("UA-test");
    loadScreen();
    ASSERT_NE(panel().webView(), nullptr);
    EXPECT_TRUE(panel().webView()->isHidden());
    EXPECT_TRUE(panel().overlay()->isHidden());
    EXPECT_EQ(panel().overlay()->accessibilityIdentifier(), "authentication3DSViewId");
    EXPECT_EQ(panel().webView()->tag(), 888);
    EXPECT_TRUE(panel().contentController()->hasHandler("authenticationSuccess"));
    EXPECT_TRUE(panel().contentController()->hasHandler("authenticationError"));
    EXPECT_EQ(panel().userAgent(), "");  // answered later, from the main queue
    drain();
    EXPECT_EQ(panel().userAgent(), "UA-test");
}

TEST_F(AuthWebViewTest, ScreenReleasedBeforeTheUserAgentAnswersStoresNothing) {
    loadScreen();
    // The weak reference watches the screen without keeping it, so once the fixture's own
    // reference is reset, a live lock would mean that something else still holds it.
    Weak<PaymentFormViewController> weak = screen;
    screen->cleanPaymentFormReference();
    screen.reset();
    // Runs what was queued while the screen was alive; the pending user agent answer arrives here
    // and has to cope with its owner being gone.
    drain();
    EXPECT_EQ(weak.lock(), nullptr);  // neither the content controller nor the evaluation kept it
}

// Each side is clamped between 0 and the overlay's side, here 375×667, and a missing side takes
// the overlay's full one. So a width of 390 becomes 375, a height of 5000 becomes 667 and a width
// of -20 becomes 0.
TEST_F(AuthWebViewTest, SizeIsCappedAtTheOverlay) {
    loadScreen();
    struct Case {
        std::optional<double> width, height;
        double wantWidth, wantHeight;
    };
    for (const Case& c : std::vector<Case>{
             {390, 400, 375, 400}, {std::nullopt, std::nullopt, 375, 667}, {100, 5000, 100, 667}, {-20, 0, 0, 0}}) {
        // The cases share one panel, so each call must replace the size set by the one before.
        panel().setVisible(true, c.width, c.height);
        EXPECT_FALSE(panel().overlay()->isHidden());
        EXPECT_FALSE(panel().webView()->isHidden());
        // Starts at -1 so that a missing constraint fails the check even in the case that expects
        // 0.
        double width = -1, height = -1;
        for (const auto& constraint : ui::Layout::constraintsFor(*panel().webView())) {
            if (constraint->firstAttr == ui::Attribute::width) width = constraint->constant;
            if (constraint->firstAttr == ui::Attribute::height) height = constraint->constant;
        }
        EXPECT_EQ(width, c.wantWidth);
        EXPECT_EQ(height, c.wantHeight);
    }
    panel().setVisible(false);
    EXPECT_TRUE(panel().overlay()->isHidden());
    // The overlay is the container's first subview, which puts it behind its siblings once it is
    // hidden.
    EXPECT_EQ(screen->viewMainContainer()->subviews().front().get(), panel().overlay().get());
}

// Six messages are sent and two get through: one from the main frame with a text, and one whose
// body is no text.
TEST_F(AuthWebViewTest, MessagesCountOnlyFromTheMainFrameOfTheLoadedPage) {
    loadScreen();
    auto& webView = *panel().webView();
    // Before any page was loaded nothing is accepted.
    driver.deliverScriptMessage(webView, "authenticationError", Any("early"), pageFrame());
    panel().load("<html></html>");
    // The page takes the bundle's file address as its base, which is why `pageFrame` carries the
    // opaque origin "null".
    EXPECT_EQ(webView.lastBaseUrl()->absoluteString(), BundleUtil::getBundle()->bundleUrl().absoluteString());
    // Has the same origin as the page but is not the main frame, so the frame condition alone
    // turns it down.
    driver.deliverScriptMessage(webView, "authenticationError", Any("iframe"), {false, "null", std::nullopt});
    // The main frame this time, but with another origin, so the origin check has to refuse it.
    driver.deliverScriptMessage(webView, "authenticationError", Any("other origin"),
                                {true, "https://evil.example", std::nullopt});
    driver.deliverScriptMessage(webView, "authenticationError", Any("ok"), pageFrame());
    // A body that is not a string still counts as an error; it reaches the delegate with an empty
    // text, hence the bare "error:" below.
    driver.deliverScriptMessage(webView, "authenticationError", Any(Dict{{"a", 1}}), pageFrame());
    // Handler names are case-sensitive: the capital A matches neither registered handler.
    driver.deliverScriptMessage(webView, "AuthenticationSuccess", Any(Dict{}), pageFrame());
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"error:ok", "error:"}));
}

TEST_F(AuthWebViewTest, FirstSuccessOfALoadHidesThePageAndIsDeliveredOnce) {
    loadScreen();
    panel().load("<html></html>");
    panel().setVisible(true, 300, 300);
    Dict result{{"value", "token-1"}};
    driver.deliverScriptMessage(*panel().webView(), "authenticationSuccess", Any(result), pageFrame());
    // The same message again from the same load is dropped, so the list below holds one "success".
    driver.deliverScriptMessage(*panel().webView(), "authenticationSuccess", Any(result), pageFrame());
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"success"}));
    EXPECT_TRUE(panel().overlay()->isHidden());
    // A new page (another authentication request) may deliver again.
    panel().load("<html></html>");
    driver.deliverScriptMessage(*panel().webView(), "authenticationSuccess", Any(result), pageFrame());
    // The first delivery is still in the list, so one more makes two.
    EXPECT_EQ(delegate->calls.size(), 2u);
}

TEST_F(AuthWebViewTest, CleaningRemovesBothHandlersOnTheNextTurn) {
    loadScreen();
    // Kept separately because the panel lets go of its web view on cleaning, while the handlers
    // must still be inspected afterwards.
    auto controller = panel().contentController();
    screen->cleanPaymentFormReference();
    // The removal is queued rather than done inside the cleaning call, so the handlers are still
    // there until the drain.
    EXPECT_TRUE(controller->hasHandler("authenticationSuccess"));
    EXPECT_EQ(panel().webView(), nullptr);
    drain();
    EXPECT_FALSE(controller->hasHandler("authenticationSuccess"));
    EXPECT_FALSE(controller->hasHandler("authenticationError"));
}

// While the page waits for its server a notice over it says the payment is in progress, in the
// person's language, and goes when the server answers; the page stays shown throughout. A page
// that fails while it waits tells the payment's error over the page first and is passed on
// `kFailureNoticeSeconds` later; one that fails without waiting (or unseen) is passed on at once;
// a panel released while it tells the failure passes nothing on.
TEST_F(AuthWebViewTest, AWaitingPageShowsProgressOverItAndTellsItsFailureBeforePassingItOn) {
    // The language is switched and remembered values are dropped before any screen loads, so that
    // the notice texts come out in French.
    env->env().locale =
        std::make_shared<plat::LocaleSettings>(std::vector<std::string>{"fr-FR"}, "fr_FR", "UTC", "gregorian");
    plat::testing::forgetFrozenValues();
    const std::string inProgress = "Paiement en cours…";
    const std::string failure = "Erreur inattendue (MOB_999)";
    // `toldFirst` holds exactly when the panel is shown, the page waits and no answer has come;
    // the flags are spelled out so that each row reads as one story.
    struct Case {
        const char* name;
        bool shown;  // the panel is visible
        bool waits;  // the page starts waiting for its server
        bool answered;  // the server answers before the page fails
        bool released;  // the panel is released while it tells the failure
        bool toldFirst;  // the failure is told over the page before it is passed on
    };
    for (const Case& c : std::vector<Case>{
             {"waits, then fails", true, true, false, false, true},
             {"waits, answered, then fails", true, true, true, false, false},
             {"fails without waiting", true, false, false, false, false},
             {"waits unseen, then fails", false, true, false, false, false},
             {"released while telling the failure", true, true, false, true, true},
         }) {
        SCOPED_TRACE(c.name);
        // The delegate is made once for the whole test while each round loads a new screen, so
        // calls from the previous round must be cleared.
        delegate->calls.clear();
        loadScreen();
        web::WebView& page = *panel().webView();
        const AuthenticationNotice& notice = panel().notice();
        ASSERT_NE(notice.box(), nullptr);
        EXPECT_FALSE(notice.isShown());
        panel().load("<html></html>");
        if (c.shown) panel().setVisible(true, 300, 300);
        if (c.waits) {
            page.deliverPageWait(true);
            // Expected for the unseen panel too: the notice follows the page's waiting, not the
            // panel's visibility.
            EXPECT_TRUE(notice.isShown());
            EXPECT_TRUE(notice.spinner()->isAnimating());
            EXPECT_EQ(notice.text()->text(), inProgress);
            EXPECT_EQ(page.isHidden(), !c.shown) << "the page gave way to the notice";
            // In front of the page, centred on it.
            const auto& siblings = panel().overlay()->subviews();
            // Gives a view's place among the overlay's subviews; a later place is drawn in front.
            const auto at = [&](const ui::View& v) {
                return std::find_if(siblings.begin(), siblings.end(), [&](auto& s) { return s.get() == &v; }) -
                       siblings.begin();
            };
            EXPECT_GT(at(*notice.box()), at(page));
        }
        if (c.answered) {
            page.deliverPageWait(false);
            EXPECT_FALSE(notice.isShown());
        }
        page.deliverPageFailure("the bank's server did not answer");
        if (!c.toldFirst) {
            // No drain comes in between, so the failure must reach the delegate within the call
            // itself.
            EXPECT_EQ(delegate->calls, (std::vector<std::string>{"error:the bank's server did not answer"}));
            EXPECT_FALSE(notice.isShown());
            // `loadScreen` replaces `screen`, and the fixture's tear-down cleans just the last
            // one, so each round cleans its own.
            screen->cleanPaymentFormReference();
            drain();
            continue;
        }
        EXPECT_TRUE(delegate->calls.empty()) << "passed on before the person was told";
        EXPECT_TRUE(notice.isShown());
        EXPECT_FALSE(notice.spinner()->isAnimating());
        EXPECT_EQ(notice.text()->text(), failure);
        EXPECT_FALSE(page.isHidden());
        // A late answer or another failure changes nothing.
        page.deliverPageWait(false);
        page.deliverPageFailure("the page's web process ended");
        EXPECT_EQ(notice.text()->text(), failure);
        // Half the delay must not be enough; the full delay added below makes one and a half, well
        // past the moment of passing on.
        advance(AuthenticationPanel::kFailureNoticeSeconds / 2);
        EXPECT_TRUE(delegate->calls.empty());
        // Cleaned halfway through the delay, so the pending hand-over must find nothing to report
        // to.
        if (c.released) screen->cleanPaymentFormReference();
        advance(AuthenticationPanel::kFailureNoticeSeconds);
        drain();
        // The first failure's own text is passed on, not the later one and not the translated text
        // shown to the person.
        EXPECT_EQ(delegate->calls, c.released ? std::vector<std::string>{}
                                              : std::vector<std::string>{"error:the bank's server did not answer"});
        if (!c.released) screen->cleanPaymentFormReference();
        drain();
    }
}

}  // namespace
}  // namespace vemo::test
