#pragma once
// The native payment form: header (shop, order, amount), the card-number renderer, the renderers of
// the chosen card, the save-card box, the pay button, the test-mode banner, the busy overlay, the
// message banner, the card scanner and the 3-D Secure web view. It holds no payment logic: the form
// generator builds it from the nib "PaymentForm", writes and reads its stored fields directly, drives
// it through the operations below, and hears back only through the weak `delegate`.
//
// Ownership: the screen owns its renderers, the payment data, the overlays while shown, the web
// view, the card-scan bridge and the user content controller. Outlets and the delegate are weak.
// The content controller holds a weak forwarder to the screen (not the screen itself), so a screen
// whose owner forgets `cleanPaymentFormReference()` is still released.
//
// 3-D Secure messages count only when they come from the main frame of the page this screen loaded
// (same origin as its base address); others are dropped with a log line. After the first success
// message of a load, further success messages are ignored, so the payment is sent again only once.
//
// Threads: main thread only, except `didRecognize`, which passes the scan on from the thread the
// bridge reports on, and the camera-permission answer (any queue; everything it does on the screen
// hops to the main queue).

#include "platform/dispatch/Notification.h"
#include "platform/foundation/Any.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/ViewController.h"
#include "platform/web/ScriptMessage.h"
#include "sdk/CardScanInteropDelegate.h"
#include "sdk/Engine/PaymentForm/PaymentFormDelegate.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plat {
class Bundle;
}
namespace plat::ui {
class Button;
class ConstraintHandle;
class ErrorTextField;
class Label;
class LayoutConstraint;
class ScrollView;
class View;
}  // namespace plat::ui
namespace plat::web {
class UserContentController;
class WebView;
}  // namespace plat::web

namespace vemo {

class AbstractRendererProtocol;
class CardScanInterop;
class LoadingView;
class MessageView;
class PANRenderer;
class Payment;
class ScanData;

class PaymentFormViewController final : public plat::ui::ViewController, public CardScanInteropDelegate {
public:
    // Every stored field takes its default (auto focus on, a new Payment holding only the brand
    // "DEFAULT", no renderer, empty user agent, a new content controller). The view loads later.
    PaymentFormViewController(std::optional<std::string> nibName, plat::Ref<plat::Bundle> bundle);
    // The screen of the nib "PaymentForm" of the SDK bundle, as the form generators build it.
    static plat::Ref<PaymentFormViewController> make();
    ~PaymentFormViewController() override;
    std::string className() const override { return "PaymentFormViewController"; }

    // --- stored fields the form generators read and write directly ------------------------------
    std::vector<plat::Ref<AbstractRendererProtocol>> renderList;
    plat::Ref<PANRenderer> panRender;  // a TokenPANRenderer on the saved-card form
    plat::Ref<plat::ui::View> lastRenderedView;
    std::optional<int> panRenderTag;
    plat::Weak<PaymentFormDelegate> delegate;
    const plat::Ref<Payment> paymentData;
    plat::Ref<CardScanInterop> cardRecognizer;
    bool isRecognizerViewOpen = false;
    std::optional<std::string> orderId;
    std::optional<std::string> amount;  // minor units as decimal digits; "0": card registration
    std::optional<std::string> currency;
    std::optional<std::string> shopName;
    bool isProductionMode = false;
    bool isPaymentWithPANOnly = false;
    bool autoFocusEnabled = true;
    bool isInAutoFillForTestMode = false;
    plat::Ref<plat::ui::ErrorTextField> activeField;
    std::optional<plat::ui::Point> lastOffset;
    plat::Ref<plat::ui::View> relativeView;
    std::optional<double> relativeViewOffset;
    std::optional<plat::ui::Rect> keyboardSize;
    plat::Ref<LoadingView> loadingView;
    plat::Ref<MessageView> messageView;
    plat::Ref<plat::web::WebView> authWebView;
    std::string userAgent;  // the web view's navigator.userAgent once it answered

    const int kAuthWebViewTag = 888;
    const std::string kAuthenticationErrorMsg = "authenticationError";
    const std::string kAuthenticationSuccessMsg = "authenticationSuccess";
    const plat::Ref<plat::web::UserContentController> contentController;
    // --- outlets (weak; null until the view is loaded) -------------------------------------------
    plat::Ref<plat::ui::View> headerView() const { return headerView_.lock(); }
    plat::Ref<plat::ui::Button> btnQuitPaymentView() const { return btnQuitPaymentView_.lock(); }
    plat::Ref<plat::ui::Label> lbAmount() const { return lbAmount_.lock(); }
    plat::Ref<plat::ui::Label> lbOrderId() const { return lbOrderId_.lock(); }
    plat::Ref<plat::ui::Label> lbShopName() const { return lbShopName_.lock(); }
    plat::Ref<plat::ui::View> viewMainContainer() const { return viewMainContainer_.lock(); }
    plat::Ref<plat::ui::Button> btnPay() const { return btnPay_.lock(); }
    plat::Ref<plat::ui::ScrollView> scrollView() const { return scrollView_.lock(); }
    plat::Ref<plat::ui::View> testView() const { return testView_.lock(); }
    plat::Ref<plat::ui::Label> lbWorkMode() const { return lbWorkMode_.lock(); }
    plat::Ref<plat::ui::LayoutConstraint> nslyConstraintModeWork() const { return nslyConstraintModeWork_.lock(); }
    plat::Ref<plat::ui::Button> btnTestForm() const { return btnTestForm_.lock(); }
    plat::Ref<plat::ui::View> authView() const { return authView_.lock(); }
    // Private to the screen in the app; readable here for the screen's tests.
    plat::Ref<plat::ui::View> contentViewForTests() const { return contentView_.lock(); }
    plat::Ref<plat::ui::View> cardContainerViewForTests() const { return cardContainerView_.lock(); }
    plat::Ref<plat::ui::View> doRegisterContainerViewForTests() const { return doRegisterContainerView_.lock(); }
    const plat::Ref<plat::ui::ConstraintHandle>& contentViewBottomConstraintForTests() const {
        return contentViewBottomConstraint_;
    }

    // --- view lifecycle ---------------------------------------------------------------------------
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;
    bool prefersStatusBarHidden() const override { return true; }
    unsigned supportedInterfaceOrientations() const override;

    // --- renderers --------------------------------------------------------------------------------
    // Replaces the renderers below the card number and lays them out again (one set of views).
    void updateRenderList(std::vector<plat::Ref<AbstractRendererProtocol>> renderers);
    // Appends one view to the card container, below the last one placed.
    void locateRenderInView(const plat::Ref<plat::ui::View>& view);
    // After a failed payment that keeps the form: each renderer clears itself when its field asks.
    void cleanUIElements();
    // Drops the screen's references when the payment is over.
    void cleanPaymentFormReference();

    // --- pay button and overlays ------------------------------------------------------------------
    void enablePaymentCapability();
    void disablePaymentCapability(bool isPaymentInProcess = false);
    void showLoadingView();
    void hideLoadingView();
    // An empty message shows the general error text and the retry text on two lines.
    void showMessageView(const std::string& message);
    void hideMessageView();
    void dismissPaymentFormView();
    void hideKeyboard();
    bool isRegisterMode() const;

    // --- focus --------------------------------------------------------------------------------------
    void setFocusInRender(int tag);
    void setFocusForFirstEmpty();
    void setFocusForFirstEnable();
    void setFocusCapability(const plat::Notification& notification);

    // --- keyboard -----------------------------------------------------------------------------------
    void keyboardDidShow(const plat::Notification& notification);
    void keyboardDidHide(const plat::Notification& notification);

    // --- 3-D Secure ---------------------------------------------------------------------------------
    // Shows or hides the overlay; a shown web view takes the requested size (the overlay's when not
    // given), each side capped at the overlay's, centred.
    void setAuthWebViewVisible(bool visible, std::optional<double> width = std::nullopt,
                               std::optional<double> height = std::nullopt);
    // Loads the filled 3-D Secure page with the SDK bundle's address as base address.
    void loadAuthWebViewContent(const std::string& html);
    // The script-message handler of both names.
    void userContentController(plat::web::UserContentController& controller, const plat::web::ScriptMessage& message);

    // --- card scanning ------------------------------------------------------------------------------
    void scanCardAction(const plat::Notification& notification);
    void startCardScan();
    void didRecognize(const plat::Ref<ScanData>& data) override;

    // --- nib ------------------------------------------------------------------------------------------
    bool setOutlet(std::string_view name, const plat::Ref<plat::Object>& object) override;
    plat::ui::Action actionFor(std::string_view selector) override;

private:
    class MessageForwarder;

    void loadPANRender();
    void loadRenders();
    plat::Ref<plat::ui::View> createDateCVVCombinationView(const plat::Ref<plat::ui::View>& leftView,
                                                           const plat::Ref<plat::ui::View>& rightView);
    void locateDoRegisterRender(const plat::Ref<plat::ui::View>& view);
    void configureHeaderView();
    void configurePayButton();
    void configureWorkMode();
    void configureAuthView();
    void configurePayButtonInEnableMode();
    void configurePayButtonInDisableMode();
    // Shows the pay button, enabled in the primary colour or disabled in the placeholder colour.
    void showPayButton(bool enabled);
    void setBtnPayHidden();
    void setBtnPayVisible();
    void blinkTestButton(int count);
    void exitFromPaymentView();
    void executePaymentAction();
    void selectTestCardFormAction();
    void showCameraAccessDeniedMsg();
    // Replaces the content's bottom pin: contentView.bottom = below.bottom + offset + extra, and
    // records `below` and `offset` (the gap without the keyboard) for the keyboard handlers.
    void pinContentBottom(const plat::Ref<plat::ui::View>& below, double offset, double extra);
    void observe(const std::string& name, void (*handler)(PaymentFormViewController&, const plat::Notification&));
    plat::Ref<PaymentFormViewController> self() {
        return std::static_pointer_cast<PaymentFormViewController>(shared_from_this());
    }
    // The amount in minor units written in the currency; nullopt unless both are set and the
    // amount is all digits.
    std::optional<std::string> formattedAmount() const;
    void postValidationRequest();
    void focusAndOpenList(plat::ui::View& target);
    bool panRenderIsSavedCard() const;
    void shadowScanOffer();
    void focusCardNumberWhenInvalid();
    bool acceptsScriptMessage(const plat::web::ScriptMessage& message) const;

    plat::Weak<plat::ui::View> headerView_;
    plat::Weak<plat::ui::Button> btnQuitPaymentView_;
    plat::Weak<plat::ui::Label> lbAmount_;
    plat::Weak<plat::ui::Label> lbOrderId_;
    plat::Weak<plat::ui::Label> lbShopName_;
    plat::Weak<plat::ui::View> contentView_;
    plat::Weak<plat::ui::View> cardContainerView_;
    plat::Weak<plat::ui::View> doRegisterContainerView_;
    plat::Weak<plat::ui::View> viewMainContainer_;
    plat::Weak<plat::ui::Button> btnPay_;
    plat::Weak<plat::ui::ScrollView> scrollView_;
    plat::Weak<plat::ui::View> testView_;
    plat::Weak<plat::ui::Label> lbWorkMode_;
    plat::Weak<plat::ui::LayoutConstraint> nslyConstraintModeWork_;
    plat::Weak<plat::ui::Button> btnTestForm_;
    plat::Weak<plat::ui::View> authView_;

    plat::Ref<plat::ui::ConstraintHandle> contentViewBottomConstraint_;
    plat::Ref<plat::ui::ConstraintHandle> authWebViewWidthConstraint_;
    plat::Ref<plat::ui::ConstraintHandle> authWebViewHeightConstraint_;
    plat::Ref<MessageForwarder> forwarder_;
    // The origin of the page loaded last, and whether it already delivered its success message.
    std::optional<std::string> loadedPageOrigin_;
    bool authenticationDelivered_ = false;
    bool setUpDone_ = false;
};

}  // namespace vemo
