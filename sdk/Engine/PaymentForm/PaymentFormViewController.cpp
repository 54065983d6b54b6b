#include "sdk/Engine/PaymentForm/PaymentFormViewController.h"

#include "platform/dispatch/MainQueue.h"
#include "platform/dispatch/NotificationCenter.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Url.h"
#include "platform/ui/Button.h"
#include "platform/ui/ErrorTextField.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "platform/web/UserContentController.h"
#include "platform/web/WebView.h"
#include "sdk/Engine/PaymentForm/PaymentFormNib.h"
#include "sdk/Model/Payment.h"
#include "sdk/Util/BundleUtil.h"
#include "sdk/Util/SDKLogger.h"

#include <algorithm>

namespace vemo {

using plat::Ref;
using plat::Weak;
namespace ui = plat::ui;
namespace web = plat::web;

// Registered in the content controller in place of the screen: the controller holds its handlers
// strongly, this forwarder holds the screen weakly.
class PaymentFormViewController::MessageForwarder final : public web::ScriptMessageHandler {
public:
    explicit MessageForwarder(Weak<PaymentFormViewController> screen) : screen_(std::move(screen)) {}
    void didReceive(web::UserContentController& controller, const web::ScriptMessage& message) override {
        if (auto screen = screen_.lock()) screen->userContentController(controller, message);
    }

private:
    Weak<PaymentFormViewController> screen_;
};

PaymentFormViewController::PaymentFormViewController(std::optional<std::string> nibName, Ref<plat::Bundle> bundle)
    : ViewController(std::move(nibName), std::move(bundle)),
      paymentData(std::make_shared<Payment>()),
      contentController(web::UserContentController::make()) {
    registerPaymentFormNib();
}

Ref<PaymentFormViewController> PaymentFormViewController::make() {
    return std::make_shared<PaymentFormViewController>("PaymentForm", BundleUtil::getBundle());
}

PaymentFormViewController::~PaymentFormViewController() {
    plat::NotificationCenter::defaultCenter().removeObserver(this);
}

bool PaymentFormViewController::setOutlet(std::string_view name, const Ref<plat::Object>& object) {
    auto as = [&]<class T>(Weak<T>& outlet) {
        outlet = std::dynamic_pointer_cast<T>(object);
        return true;
    };
    if (name == "headerView") return as(headerView_);
    if (name == "btnQuitPaymentView") return as(btnQuitPaymentView_);
    if (name == "lbAmount") return as(lbAmount_);
    if (name == "lbOrderId") return as(lbOrderId_);
    if (name == "lbShopName") return as(lbShopName_);
    if (name == "contentView") return as(contentView_);
    if (name == "cardContainerView") return as(cardContainerView_);
    if (name == "doRegisterContainerView") return as(doRegisterContainerView_);
    if (name == "viewMainContainer") return as(viewMainContainer_);
    if (name == "btnPay") return as(btnPay_);
    if (name == "scrollView") return as(scrollView_);
    if (name == "testView") return as(testView_);
    if (name == "lbWorkMode") return as(lbWorkMode_);
    if (name == "nslyConstraintModeWork") return as(nslyConstraintModeWork_);
    if (name == "btnTestForm") return as(btnTestForm_);
    if (name == "authView") return as(authView_);
    return ViewController::setOutlet(name, object);
}

ui::Action PaymentFormViewController::actionFor(std::string_view selector) {
    Weak<PaymentFormViewController> weak = std::static_pointer_cast<PaymentFormViewController>(shared_from_this());
    auto bind = [weak](void (PaymentFormViewController::*method)()) -> ui::Action {
        return [weak, method](plat::Object*) {
            if (auto self = weak.lock()) ((*self).*method)();
        };
    };
    if (selector == "exitFromPaymentView:") return bind(&PaymentFormViewController::exitFromPaymentView);
    if (selector == "executePaymentAction:") return bind(&PaymentFormViewController::executePaymentAction);
    if (selector == "selectTestCardFormAction:") return bind(&PaymentFormViewController::selectTestCardFormAction);
    return {};
}

// --- lifecycle (completed with the renderers) ------------------------------------------------------

void PaymentFormViewController::viewDidLoad() { configureAuthView(); }
void PaymentFormViewController::viewWillAppear(bool) {}
void PaymentFormViewController::viewDidAppear(bool) {}
void PaymentFormViewController::viewWillDisappear(bool) {}
void PaymentFormViewController::viewDidLayoutSubviews() {}
unsigned PaymentFormViewController::supportedInterfaceOrientations() const {
    return ViewController::supportedInterfaceOrientations();
}

void PaymentFormViewController::updateRenderList(std::vector<Ref<AbstractRendererProtocol>> renderers) {
    renderList = std::move(renderers);
}
void PaymentFormViewController::locateRenderInView(const Ref<ui::View>&) {}
void PaymentFormViewController::cleanUIElements() {}

void PaymentFormViewController::cleanPaymentFormReference() {
    panRender = nullptr;
    activeField = nullptr;
    renderList.clear();
    renderList.shrink_to_fit();
    Weak<PaymentFormViewController> weak = std::static_pointer_cast<PaymentFormViewController>(shared_from_this());
    plat::MainQueue::async([weak] {
        auto self = weak.lock();
        if (!self) return;
        self->contentController->removeScriptMessageHandler(self->kAuthenticationErrorMsg);
        self->contentController->removeScriptMessageHandler(self->kAuthenticationSuccessMsg);
    });
    authWebView = nullptr;
    cardRecognizer = nullptr;
    lastRenderedView = nullptr;
    loadingView = nullptr;
    messageView = nullptr;
    relativeView = nullptr;
}

void PaymentFormViewController::enablePaymentCapability() {}
void PaymentFormViewController::disablePaymentCapability(bool) { hideLoadingView(); }
void PaymentFormViewController::showLoadingView() {}
void PaymentFormViewController::hideLoadingView() {
    autoFocusEnabled = true;
    loadingView = nullptr;
}
void PaymentFormViewController::showMessageView(const std::string&) {}
void PaymentFormViewController::hideMessageView() {}
void PaymentFormViewController::dismissPaymentFormView() {
    autoFocusEnabled = false;
    hideKeyboard();
    dismiss(true);
}
void PaymentFormViewController::hideKeyboard() {
    if (isViewLoaded()) view()->endEditing(true);
}
bool PaymentFormViewController::isRegisterMode() const { return !amount || *amount == "0"; }

void PaymentFormViewController::setFocusInRender(int) {}
void PaymentFormViewController::setFocusForFirstEmpty() {}
void PaymentFormViewController::setFocusForFirstEnable() {}
void PaymentFormViewController::setFocusCapability(const plat::Notification&) {}
void PaymentFormViewController::keyboardDidShow(const plat::Notification&) {}
void PaymentFormViewController::keyboardDidHide(const plat::Notification&) {}

// --- 3-D Secure -------------------------------------------------------------------------------------

void PaymentFormViewController::configureAuthView() {
    auto overlay = authView();
    auto main = viewMainContainer();
    if (!overlay || !main) return;
    overlay->setAccessibilityIdentifier("authentication3DSViewId");
    overlay->setHidden(true);
    overlay->setBackgroundColor(ui::Color{0, 0, 0, 0.6});
    if (main->viewWithTag(kAuthWebViewTag)) return;

    forwarder_ =
        std::make_shared<MessageForwarder>(std::static_pointer_cast<PaymentFormViewController>(shared_from_this()));
    contentController->add(forwarder_, kAuthenticationSuccessMsg);
    contentController->add(forwarder_, kAuthenticationErrorMsg);
    web::WebViewConfiguration configuration;
    configuration.userContentController = contentController;
    const ui::Rect frame = main->frame();
    authWebView = web::WebView::make({0, 0, frame.size.width, frame.size.height}, configuration);
    overlay->addSubview(authWebView);
    overlay->bringSubviewToFront(*authWebView);
    authWebView->setTag(kAuthWebViewTag);
    authWebView->scrollView().setScrollEnabled(false);
    authWebView->scrollView().setBounces(false);
    authWebView->scrollView().setAlwaysBounceVertical(false);
    setAuthWebViewVisible(false);
    ui::Layout::make(*authWebView, [&](ui::Maker& make) {
        make.centerX().equalTo(*overlay);
        make.centerY().equalTo(*overlay);
    });
    authWebView->setBackgroundColor(ui::Color{1, 1, 1, 1});
    authWebView->setAllowsBackForwardNavigationGestures(false);
    Weak<PaymentFormViewController> weak = std::static_pointer_cast<PaymentFormViewController>(shared_from_this());
    authWebView->evaluateJavaScript("navigator.userAgent", [weak](std::optional<plat::Any> result, auto) {
        auto self = weak.lock();
        if (!self || !result) return;
        if (auto text = result->asString()) self->userAgent = *text;
    });
}

void PaymentFormViewController::setAuthWebViewVisible(bool visible, std::optional<double> width,
                                                      std::optional<double> height) {
    auto overlay = authView();
    auto main = viewMainContainer();
    if (!overlay || !main) return;
    if (!visible) {
        if (authWebView) authWebView->setHidden(true);
        overlay->setHidden(true);
        main->sendSubviewToBack(*overlay);
        return;
    }
    main->bringSubviewToFront(*overlay);
    overlay->setHidden(false);
    if (!authWebView) return;
    authWebView->setHidden(false);
    const ui::Size bounds = overlay->bounds().size;
    const double w = std::clamp(width.value_or(bounds.width), 0.0, std::max(0.0, bounds.width));
    const double h = std::clamp(height.value_or(bounds.height), 0.0, std::max(0.0, bounds.height));
    if (authWebViewWidthConstraint_) authWebViewWidthConstraint_->deactivate();
    if (authWebViewHeightConstraint_) authWebViewHeightConstraint_->deactivate();
    authWebViewWidthConstraint_ = ui::Layout::make(*authWebView, [&](ui::Maker& make) { make.width().equalTo(w); })[0];
    authWebViewHeightConstraint_ =
        ui::Layout::make(*authWebView, [&](ui::Maker& make) { make.height().equalTo(h); })[0];
}

void PaymentFormViewController::loadAuthWebViewContent(const std::string& html) {
    if (!authWebView) return;
    const plat::Url base = BundleUtil::getBundle()->bundleUrl();
    loadedPageOrigin_ = "null";  // a file page has an opaque origin
    if (base.scheme() != "file") loadedPageOrigin_ = base.scheme() + "://" + base.host();
    authenticationDelivered_ = false;
    authWebView->loadHTMLString(html, base);
}

void PaymentFormViewController::userContentController(web::UserContentController&, const web::ScriptMessage& message) {
    if (!acceptsScriptMessage(message)) {
        SDKLogger::log("3DS message dropped: not from the authentication page");
        return;
    }
    auto target = delegate.lock();
    if (message.name == kAuthenticationSuccessMsg) {
        if (authenticationDelivered_) {
            SDKLogger::log("3DS success message ignored: the result was already delivered");
            return;
        }
        authenticationDelivered_ = true;
        setAuthWebViewVisible(false);
        showLoadingView();
        if (target) target->didAuthenticationRequired(message.body);
    } else if (message.name == kAuthenticationErrorMsg) {
        const std::string text = message.body.asString().value_or("");
        if (target) target->didAuthenticationLibraryError(text);
    } else {
        SDKLogger::log("Unexpected message from 3ds js library");
    }
}

bool PaymentFormViewController::acceptsScriptMessage(const web::ScriptMessage& message) const {
    if (!message.frame.isMainFrame || !loadedPageOrigin_) return false;
    if (auto sender = message.webView.lock(); sender && sender != authWebView) return false;
    return message.frame.securityOrigin == *loadedPageOrigin_;
}

// --- card scanning (completed with the scan bridge) --------------------------------------------------

void PaymentFormViewController::scanCardAction(const plat::Notification&) {}
void PaymentFormViewController::startCardScan() {}
void PaymentFormViewController::didRecognize(const Ref<ScanData>& data) {
    isRecognizerViewOpen = false;
    if (auto target = delegate.lock()) target->didCardRecognizedByScan(data);
}

// --- actions ----------------------------------------------------------------------------------------

void PaymentFormViewController::exitFromPaymentView() {
    dismissPaymentFormView();
    if (auto target = delegate.lock()) target->didCancelPaymentSelected();
}

void PaymentFormViewController::executePaymentAction() {
    hideLoadingView();
    hideMessageView();
    autoFocusEnabled = false;
    hideKeyboard();
    if (auto target = delegate.lock()) target->didExecutePaymentSelected();
}

void PaymentFormViewController::selectTestCardFormAction() {
    autoFocusEnabled = false;
    hideKeyboard();
    if (auto target = delegate.lock()) target->didTestCardFormSelected();
}

void PaymentFormViewController::loadPANRender() {}
void PaymentFormViewController::loadRenders() {}
Ref<ui::View> PaymentFormViewController::createDateCVVCombinationView(const Ref<ui::View>&, const Ref<ui::View>&) {
    return nullptr;
}
void PaymentFormViewController::locateDoRegisterRender(const Ref<ui::View>&) {}
void PaymentFormViewController::configureHeaderView() {}
void PaymentFormViewController::configurePayButton() {}
void PaymentFormViewController::configureWorkMode() {}
void PaymentFormViewController::configurePayButtonInEnableMode() {}
void PaymentFormViewController::configurePayButtonInDisableMode() {}
void PaymentFormViewController::setBtnPayHidden() {}
void PaymentFormViewController::setBtnPayVisible() {}
void PaymentFormViewController::blinkTestButton(const Ref<ui::Button>&) {}
void PaymentFormViewController::showCameraAccessDeniedMsg() {}
void PaymentFormViewController::pinContentBottom(const Ref<ui::View>&, double) {}

}  // namespace vemo
