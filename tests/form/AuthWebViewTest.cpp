#include "FormFixture.h"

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
    AuthenticationPanel& panel() { return screen->authenticationPanel(); }
};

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
    EXPECT_EQ(a->authenticationPanel().webView(), nullptr);
}

TEST_F(AuthWebViewTest, SetUpBuildsOneHiddenWebViewAndReadsTheUserAgent) {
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
    Weak<PaymentFormViewController> weak = screen;
    screen->cleanPaymentFormReference();
    screen.reset();
    drain();
    EXPECT_EQ(weak.lock(), nullptr);  // neither the content controller nor the evaluation kept it
}

TEST_F(AuthWebViewTest, SizeIsCappedAtTheOverlay) {
    loadScreen();
    struct Case {
        std::optional<double> width, height;
        double wantWidth, wantHeight;
    };
    for (const Case& c : std::vector<Case>{
             {390, 400, 375, 400}, {std::nullopt, std::nullopt, 375, 667}, {100, 5000, 100, 667}, {-20, 0, 0, 0}}) {
        panel().setVisible(true, c.width, c.height);
        EXPECT_FALSE(panel().overlay()->isHidden());
        EXPECT_FALSE(panel().webView()->isHidden());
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
    EXPECT_EQ(screen->viewMainContainer()->subviews().front().get(), panel().overlay().get());
}

TEST_F(AuthWebViewTest, MessagesCountOnlyFromTheMainFrameOfTheLoadedPage) {
    loadScreen();
    auto& webView = *panel().webView();
    // Before any page was loaded nothing is accepted.
    driver.deliverScriptMessage(webView, "authenticationError", Any("early"), pageFrame());
    panel().load("<html></html>");
    EXPECT_EQ(webView.lastBaseUrl()->absoluteString(), BundleUtil::getBundle()->bundleUrl().absoluteString());
    driver.deliverScriptMessage(webView, "authenticationError", Any("iframe"), {false, "null", std::nullopt});
    driver.deliverScriptMessage(webView, "authenticationError", Any("other origin"),
                                {true, "https://evil.example", std::nullopt});
    driver.deliverScriptMessage(webView, "authenticationError", Any("ok"), pageFrame());
    driver.deliverScriptMessage(webView, "authenticationError", Any(Dict{{"a", 1}}), pageFrame());
    driver.deliverScriptMessage(webView, "AuthenticationSuccess", Any(Dict{}), pageFrame());
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"error:ok", "error:"}));
}

TEST_F(AuthWebViewTest, FirstSuccessOfALoadHidesThePageAndIsDeliveredOnce) {
    loadScreen();
    panel().load("<html></html>");
    panel().setVisible(true, 300, 300);
    Dict result{{"value", "token-1"}};
    driver.deliverScriptMessage(*panel().webView(), "authenticationSuccess", Any(result), pageFrame());
    driver.deliverScriptMessage(*panel().webView(), "authenticationSuccess", Any(result), pageFrame());
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"success"}));
    EXPECT_TRUE(panel().overlay()->isHidden());
    // A new page (another authentication request) may deliver again.
    panel().load("<html></html>");
    driver.deliverScriptMessage(*panel().webView(), "authenticationSuccess", Any(result), pageFrame());
    EXPECT_EQ(delegate->calls.size(), 2u);
}

TEST_F(AuthWebViewTest, CleaningRemovesBothHandlersOnTheNextTurn) {
    loadScreen();
    auto controller = panel().contentController();
    screen->cleanPaymentFormReference();
    EXPECT_TRUE(controller->hasHandler("authenticationSuccess"));
    EXPECT_EQ(panel().webView(), nullptr);
    drain();
    EXPECT_FALSE(controller->hasHandler("authenticationSuccess"));
    EXPECT_FALSE(controller->hasHandler("authenticationError"));
}

}  // namespace
}  // namespace vemo::test
