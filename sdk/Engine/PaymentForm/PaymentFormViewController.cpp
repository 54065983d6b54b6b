#include "sdk/Engine/PaymentForm/PaymentFormViewController.h"

#include "platform/camera/CaptureDevice.h"
#include "platform/dispatch/MainQueue.h"
#include "platform/dispatch/NotificationCenter.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/NumberParse.h"
#include "platform/foundation/Url.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/ErrorTextField.h"
#include "platform/ui/Font.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "platform/web/UserContentController.h"
#include "platform/web/WebView.h"
#include "sdk/CardScanInterop.h"
#include "sdk/Engine/PaymentForm/Generator/RenderListPlan.h"
#include "sdk/Engine/PaymentForm/Renderer/BooleanRenderer.h"
#include "sdk/Engine/PaymentForm/Renderer/CVVRenderer.h"
#include "sdk/Engine/PaymentForm/Renderer/Core/DropDownRenderer.h"
#include "sdk/Engine/PaymentForm/Renderer/ExpiryDateRenderer.h"
#include "sdk/Engine/PaymentForm/Renderer/PANRenderer.h"
#include "sdk/Engine/PaymentForm/Renderer/TextFieldRenderer.h"
#include "sdk/Engine/PaymentForm/Renderer/TokenPANRenderer.h"
#include "sdk/Manager/DNA/DNAParserConstant.h"
#include "sdk/Model/DNA/Field.h"
#include "sdk/Model/Payment.h"
#include "sdk/Resources/Internationalization/Localizable.h"
#include "sdk/Util/AccessibilityIdentifiersConstant.h"
#include "sdk/Util/BundleUtil.h"
#include "sdk/Util/CurrencyUtil.h"
#include "sdk/Util/LanguageUtil.h"
#include "sdk/Util/Notifications.h"
#include "sdk/Util/SDKLogger.h"
#include "sdk/Util/ThemeResource.h"
#include "sdk/Util/ViewUtil.h"
#include "sdk/View/LibraryNibs.h"
#include "sdk/View/LoadingView.h"
#include "sdk/View/MessageView.h"

#include <algorithm>

namespace vemo {

namespace {
// The plain busy text of a payment whose amount cannot be written (beyond the library's table of
// texts, which holds the catalogue's own keys).
constexpr std::string_view kPaymentInProcessKey = "kLangPaymentInProcessKey";
}  // namespace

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
    registerLibraryNibs();
}

Ref<PaymentFormViewController> PaymentFormViewController::make() {
    return std::make_shared<PaymentFormViewController>("PaymentForm", BundleUtil::getBundle());
}

PaymentFormViewController::~PaymentFormViewController() {
    SDKLogger::log("PaymentFormVewController deinit call");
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

// --- lifecycle ----------------------------------------------------------------------------------

void PaymentFormViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    // The set-up runs once per screen, however often it is asked for (observers registered once).
    if (setUpDone_) return;
    setUpDone_ = true;
    setNeedsStatusBarAppearanceUpdate();
    view()->setAccessibilityIdentifier(AccessibilityIdentifiersConstant::paymentFormId);
    configureHeaderView();
    configureAuthView();
    configurePayButton();
    if (auto label = lbOrderId()) {
        if (orderId && !orderId->empty())
            label->setText(kLangOrder() + " " + *orderId);
        else
            label->setText(isRegisterMode() ? kLangRegisterHeader() : kLangPayment());
    }
    if (auto label = lbAmount()) {
        if (auto text = formattedAmount()) label->setText(*text);
        label->setHidden(isRegisterMode());
    }
    if (auto label = lbShopName()) label->setText(shopName.value_or(""));
    if (auto label = lbShopName()) label->setAccessibilityIdentifier(AccessibilityIdentifiersConstant::shopNameField);
    if (auto label = lbOrderId()) label->setAccessibilityIdentifier(AccessibilityIdentifiersConstant::orderIdField);
    if (auto label = lbAmount()) label->setAccessibilityIdentifier(AccessibilityIdentifiersConstant::amountField);
    if (auto button = btnPay()) button->setAccessibilityIdentifier(AccessibilityIdentifiersConstant::payBtn);
    if (auto fontName = ThemeResource::getPreferredFontName()) {
        for (const auto& label : {lbAmount(), lbOrderId(), lbShopName()}) {
            if (label) label->setFont(ui::Font::named(*fontName, label->effectiveFont().pointSize));
        }
        if (auto button = btnPay(); button && lbShopName())
            button->titleLabel().setFont(ui::Font::named(*fontName, lbShopName()->effectiveFont().pointSize));
    }
    observe(NotificationName::DidChangeAutoFocusCapabilityRequired,
            [](PaymentFormViewController& self, const plat::Notification& n) { self.setFocusCapability(n); });
    observe(ui::kKeyboardDidHideNotification,
            [](PaymentFormViewController& self, const plat::Notification& n) { self.keyboardDidHide(n); });
    observe(ui::kKeyboardDidShowNotification,
            [](PaymentFormViewController& self, const plat::Notification& n) { self.keyboardDidShow(n); });
    loadPANRender();
    if (!isProductionMode) {
        configureWorkMode();
        blinkTestButton(3);
    }
}

void PaymentFormViewController::observe(const std::string& name,
                                        void (*handler)(PaymentFormViewController&, const plat::Notification&)) {
    Weak<PaymentFormViewController> weak = self();
    plat::NotificationCenter::defaultCenter().addObserver(this, weak, name, nullptr,
                                                          [weak, handler](const plat::Notification& notification) {
                                                              if (auto screen = weak.lock())
                                                                  handler(*screen, notification);
                                                          });
}

void PaymentFormViewController::viewWillAppear(bool animated) {
    observe(NotificationName::DidScanCardSelected,
            [](PaymentFormViewController& self, const plat::Notification& n) { self.scanCardAction(n); });
    observe(NotificationName::DidHideKeyboardRequired,
            [](PaymentFormViewController& self, const plat::Notification&) { self.hideKeyboard(); });
    observe(NotificationName::DidSetLayoutNeeded,
            [](PaymentFormViewController& self, const plat::Notification&) { self.viewDidLayoutSubviews(); });
    ViewController::viewWillAppear(animated);
}

void PaymentFormViewController::viewDidAppear(bool animated) {
    if (panRenderIsSavedCard()) setFocusForFirstEnable();
    ViewController::viewDidAppear(animated);
}

void PaymentFormViewController::viewWillDisappear(bool animated) {
    auto& center = plat::NotificationCenter::defaultCenter();
    center.removeObserver(this, NotificationName::DidScanCardSelected);
    center.removeObserver(this, NotificationName::DidHideKeyboardRequired);
    center.removeObserver(this, NotificationName::DidSetLayoutNeeded);
    ViewController::viewWillDisappear(animated);
}

void PaymentFormViewController::viewDidLayoutSubviews() {
    ViewController::viewDidLayoutSubviews();
    ViewUtil::createShadowForView(cardContainerView_.lock().get());
    ViewUtil::createShadowForView(doRegisterContainerView_.lock().get());
    if (messageView) messageView->setNeedsLayout();
    if (loadingView) loadingView->setNeedsLayout();
    shadowScanOffer();
}

unsigned PaymentFormViewController::supportedInterfaceOrientations() const {
    const unsigned supported = ui::Application::shared().orientationsForFirstWindow();
    if (isRecognizerViewOpen && (supported & ui::kOrientationPortrait)) return ui::kOrientationPortrait;
    return supported;
}

// --- header and pay button --------------------------------------------------------------------

std::optional<std::string> PaymentFormViewController::formattedAmount() const {
    if (!amount || !currency || amount->starts_with('+')) return std::nullopt;  // digits only
    const auto value = plat::parseUInt64(*amount);
    if (!value) return std::nullopt;
    return CurrencyUtil::formatAmountByCurrency(*value, *currency);
}

bool PaymentFormViewController::isRegisterMode() const { return !amount || *amount == "0"; }

void PaymentFormViewController::configureHeaderView() {
    const ui::Color primary = ThemeResource::getSdkPrimaryColor();
    const ui::Color secondary = ThemeResource::getSdkSecondaryColor();
    view()->setBackgroundColor(primary);
    if (auto header = headerView()) header->setBackgroundColor(primary);
    for (const auto& label : {lbAmount(), lbOrderId(), lbShopName()}) {
        if (label) label->setTextColor(secondary);
    }
    if (auto quit = btnQuitPaymentView()) {
        quit->setTitleColor(secondary);
        quit->setAccessibilityIdentifier(AccessibilityIdentifiersConstant::btnQuitPaymentId);
    }
}

void PaymentFormViewController::configurePayButton() {
    auto button = btnPay();
    if (!button) return;
    button->layer().cornerRadius = 6;
    configurePayButtonInEnableMode();
    button->setTitleColor(ThemeResource::getSdkSecondaryColor());
    button->setTitle(isRegisterMode() ? kLangRegisterButtonText() : kLangPayButton());
    setBtnPayHidden();
}

void PaymentFormViewController::pinContentBottom(const Ref<ui::View>& below, double offset, double extra) {
    auto content = contentView_.lock();
    if (!content || !below) return;
    if (contentViewBottomConstraint_) contentViewBottomConstraint_->deactivate();
    contentViewBottomConstraint_ = ui::Layout::make(*content, [&](ui::Maker& make) {
        make.bottom().equalTo(*below, ui::Attribute::bottom).offset(offset + extra);
    })[0];
    relativeView = below;
    relativeViewOffset = offset;
}

void PaymentFormViewController::setBtnPayHidden() {
    auto button = btnPay();
    auto box = doRegisterContainerView_.lock();
    if (!button || !box) return;
    button->setHidden(true);
    const double keyboard = keyboardSize ? keyboardSize->size.height : 0;
    pinContentBottom(box, box->isHidden() ? 0 : 20, keyboard);
}

void PaymentFormViewController::setBtnPayVisible() {
    auto button = btnPay();
    if (!button || !button->isHidden()) return;
    button->setHidden(false);
    pinContentBottom(button, 20, keyboardSize ? keyboardSize->size.height : 0);
}

void PaymentFormViewController::configurePayButtonInEnableMode() { showPayButton(true); }

void PaymentFormViewController::configurePayButtonInDisableMode() { showPayButton(false); }

void PaymentFormViewController::showPayButton(bool enabled) {
    auto button = btnPay();
    if (!button) return;
    setBtnPayVisible();
    button->setBackgroundColor(enabled ? ThemeResource::getSdkPrimaryColor()
                                       : ThemeResource::getColorForTextPlaceHolder());
    button->setEnabled(enabled);
}

void PaymentFormViewController::enablePaymentCapability() { configurePayButtonInEnableMode(); }

void PaymentFormViewController::disablePaymentCapability(bool isPaymentInProcess) {
    if (isPaymentInProcess || messageView)
        configurePayButtonInDisableMode();
    else
        setBtnPayHidden();
    hideLoadingView();
}

// --- test-mode banner --------------------------------------------------------------------------

void PaymentFormViewController::configureWorkMode() {
    if (auto label = lbWorkMode()) {
        label->setText(kLangSDKWorkMode());
        label->setAccessibilityIdentifier(AccessibilityIdentifiersConstant::lbWorkModeId);
    }
    if (auto button = btnTestForm()) {
        ui::Layer& layer = button->layer();
        layer.shadowColor = ui::Color::black();
        layer.shadowOffset = {0, 1};
        layer.masksToBounds = false;
        layer.shadowRadius = 2;
        layer.shadowOpacity = 0.5f;
        layer.cornerRadius = button->frame().size.width / 2;
        button->setAccessibilityIdentifier(AccessibilityIdentifiersConstant::testCardsBtn);
        button->setEnabled(!isProductionMode);
    }
    if (auto constraint = nslyConstraintModeWork()) constraint->constant = isProductionMode ? 0 : 80;
    if (auto banner = testView()) banner->setHidden(isProductionMode);
}

void PaymentFormViewController::blinkTestButton(int count) {
    Weak<PaymentFormViewController> weak = self();
    plat::MainQueue::async([weak, count] {
        const int remaining = count - 1;
        auto screen = weak.lock();
        Weak<ui::Button> button = screen ? screen->btnTestForm() : nullptr;
        screen.reset();
        ui::View::animate(
            0.3, 0, ui::kCurveEaseOut | ui::kAutoreverse | ui::kAllowUserInteraction,
            [button] {
                if (auto b = button.lock()) {
                    b->setAlpha(0.1);
                    if (b->imageView()) b->imageView()->setAlpha(0.1);
                }
            },
            [weak, button, remaining](bool) {
                auto b = button.lock();
                auto form = weak.lock();
                if (!form || !b) return;
                b->setAlpha(1.0);
                if (b->imageView()) b->imageView()->setAlpha(1.0);
                if (remaining >= 0) form->blinkTestButton(remaining);
            });
    });
}

// --- overlays ----------------------------------------------------------------------------------

void PaymentFormViewController::showLoadingView() {
    if (loadingView) return;
    loadingView = std::make_shared<LoadingView>(ui::Screen::main().bounds());
    // The overlay always gets its content: an amount that cannot be formatted shows the plain
    // in-process text instead of an empty box.
    std::string text = kLangRegisterInProcesText();
    if (!isRegisterMode()) {
        if (auto formatted = formattedAmount()) {
            if (orderId)
                text = plat::format(kLangPaymentInProcessWithOrderReference(), {*orderId, *formatted});
            else
                text = plat::format(kLangPaymentInProcessWithoutOrderRef(), {*formatted});
        } else {
            text = LanguageUtil::getLocalizedStringForKey(kPaymentInProcessKey);
        }
    }
    loadingView->customizeView(text);
    view()->addSubview(loadingView);
    if (auto main = viewMainContainer()) loadingView->configureConstrainsForView(*main);
}

void PaymentFormViewController::hideLoadingView() {
    autoFocusEnabled = true;
    if (!loadingView) return;
    loadingView->removeFromSuperview();
    loadingView = nullptr;
}

void PaymentFormViewController::showMessageView(const std::string& message) {
    auto content = contentView_.lock();
    auto button = btnPay();
    if (!content || !button) return;
    const std::string text = message.empty() ? kLangGeneralErrorMsgText() + "\n" + kLangRetryMsgText() : message;
    if (!messageView) messageView = MessageView::make({0, 0, 30, 0});
    messageView->setMessageText(text);
    content->addSubview(messageView);
    const double height = messageView->configureConstrainsForMsgView(*button, *content);
    postValidationRequest();
    pinContentBottom(button, height + 80, 0);
    autoFocusEnabled = false;
    hideKeyboard();
    if (auto scroll = scrollView()) scroll->setContentOffset({0, scroll->contentSize().height});
}

void PaymentFormViewController::hideMessageView() {
    if (messageView) {
        messageView->removeFromSuperview();
        messageView = nullptr;
        pinContentBottom(btnPay(), 20, 0);
    }
    postValidationRequest();
}

void PaymentFormViewController::postValidationRequest() {
    plat::NotificationCenter::defaultCenter().post(NotificationName::DidPaymentFormValidationRequired, self(),
                                                   paymentInProcessInfo(false));
}

void PaymentFormViewController::dismissPaymentFormView() {
    autoFocusEnabled = false;
    hideKeyboard();
    dismiss(true);
}

void PaymentFormViewController::hideKeyboard() {
    if (isViewLoaded()) view()->endEditing(true);
}

// --- focus -------------------------------------------------------------------------------------

void PaymentFormViewController::setFocusInRender(int tag) {
    if (!autoFocusEnabled || isInAutoFillForTestMode) return;
    auto container = cardContainerView_.lock();
    ui::View* target = container ? container->viewWithTag(tag) : nullptr;
    if (!target) return;
    focusAndOpenList(*target);
}

void PaymentFormViewController::focusAndOpenList(ui::View& target) {
    if (auto* field = dynamic_cast<ui::TextField*>(&target)) field->becomeFirstResponder();
    if (auto* button = dynamic_cast<ui::Button*>(target.viewWithTag(DropDownRenderer::kDropDownTag)))
        button->sendActions(ui::kTouchUpInside);
}

void PaymentFormViewController::setFocusForFirstEnable() {
    auto container = cardContainerView_.lock();
    if (!container) return;
    int tag = RenderListPlan::txtPANTag;
    while (ui::View* found = container->viewWithTag(tag)) {
        if (found->isUserInteractionEnabled()) break;
        ++tag;
    }
    if (ui::View* target = container->viewWithTag(tag)) focusAndOpenList(*target);
}

void PaymentFormViewController::setFocusCapability(const plat::Notification& notification) {
    if (auto enabled = readIsAutoFocusEnabled(notification)) autoFocusEnabled = *enabled;
    activeField = std::dynamic_pointer_cast<ui::ErrorTextField>(readActiveField(notification));
}

// --- keyboard ----------------------------------------------------------------------------------

void PaymentFormViewController::keyboardDidShow(const plat::Notification& notification) {
    if (!activeField) return;
    auto scroll = scrollView();
    auto content = contentView_.lock();
    if (!scroll || !content) return;
    lastOffset = scroll->contentOffset();
    const plat::Any* value = notification.value(ui::kKeyboardFrameEndUserInfoKey);
    std::optional<ui::Rect> frame = value ? value->as<ui::Rect>() : std::nullopt;
    if (!frame || !relativeView || !relativeViewOffset) return;
    keyboardSize = frame;
    pinContentBottom(relativeView, *relativeViewOffset, frame->size.height);
    const Ref<ui::View> root = view();
    const ui::View* parent = activeField->superview();
    const ui::Rect field = parent ? parent->convert(activeField->frame(), root.get()) : activeField->frame();
    const double distance = root->frame().size.height - field.origin.y - field.size.height;
    const double overlap = frame->size.height - distance;
    if (overlap > 0) {
        const ui::Point target{0, lastOffset->y + overlap};
        Weak<ui::ScrollView> weakScroll = scroll;
        ui::View::animate(0.3, [weakScroll, target] {
            if (auto s = weakScroll.lock()) s->setContentOffset(target);
        });
    }
}

void PaymentFormViewController::keyboardDidHide(const plat::Notification&) {
    if (!relativeView || !lastOffset || !relativeViewOffset) return;
    keyboardSize.reset();
    Weak<PaymentFormViewController> weak = self();
    ui::View::animate(0.3, [weak] {
        auto screen = weak.lock();
        if (!screen || !screen->relativeView || !screen->relativeViewOffset) return;
        screen->pinContentBottom(screen->relativeView, *screen->relativeViewOffset, 0);
    });
    lastOffset.reset();
    activeField = nullptr;
}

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

void PaymentFormViewController::scanCardAction(const plat::Notification&) {
    Weak<PaymentFormViewController> weak = self();
    plat::MainQueue::async([weak] {
        if (auto screen = weak.lock()) {
            screen->autoFocusEnabled = false;
            screen->hideKeyboard();
        }
    });
    auto startOnMain = [weak] {
        plat::MainQueue::async([weak] {
            if (auto screen = weak.lock()) screen->startCardScan();
        });
    };
    // The alert is built and shown on the main thread, whatever thread the answer arrives on.
    auto deniedOnMain = [weak] {
        plat::MainQueue::async([weak] {
            if (auto screen = weak.lock()) screen->showCameraAccessDeniedMsg();
        });
    };
    switch (plat::camera::CaptureDevice::authorizationStatus(plat::camera::MediaType::video)) {
    case plat::camera::AuthorizationStatus::notDetermined:
        plat::camera::CaptureDevice::requestAccess(plat::camera::MediaType::video,
                                                   [startOnMain, deniedOnMain](bool granted) {
                                                       if (granted)
                                                           startOnMain();
                                                       else
                                                           deniedOnMain();
                                                   });
        break;
    case plat::camera::AuthorizationStatus::authorized: startOnMain(); break;
    default: showCameraAccessDeniedMsg(); break;
    }
}

void PaymentFormViewController::startCardScan() {
    Weak<PaymentFormViewController> weak = self();
    plat::MainQueue::async([weak] {
        auto screen = weak.lock();
        if (!screen) return;
        screen->autoFocusEnabled = false;
        screen->hideKeyboard();
        if (!screen->cardRecognizer) {
            const ui::Color primary = ThemeResource::getSdkPrimaryColor();
            screen->cardRecognizer =
                CardScanInterop::make(screen->viewMainContainer(), primary, kLangUnavailableModeText(), primary,
                                      std::static_pointer_cast<CardScanInteropDelegate>(screen));
        }
        screen->isRecognizerViewOpen = true;
        if (ui::Device::current().orientation() != ui::DeviceOrientation::portrait)
            ui::Device::current().setOrientation(ui::DeviceOrientation::portrait);
        screen->hideKeyboard();
        screen->cardRecognizer->startScan();
    });
}

void PaymentFormViewController::showCameraAccessDeniedMsg() {
    auto alert = ui::AlertController::make(std::string(), kLangCameraDeniedMsgText(), ui::AlertStyle::alert);
    alert->addAction(ui::AlertAction::make(kLangSettingsText(), ui::AlertActionStyle::default_, [](ui::AlertAction&) {
        auto url = plat::Url::parse(ui::Application::openSettingsURLString);
        if (url && ui::Application::shared().canOpenURL(*url)) ui::Application::shared().open(*url);
    }));
    alert->addAction(ui::AlertAction::make(kLangCancelActionText(), ui::AlertActionStyle::default_));
    Weak<PaymentFormViewController> weak = self();
    plat::MainQueue::async([weak, alert] {
        if (auto screen = weak.lock()) screen->present(alert, true);
    });
}
void PaymentFormViewController::didRecognize(const Ref<ScanData>& data) {
    isRecognizerViewOpen = false;
    if (auto target = delegate.lock()) target->didCardRecognizedByScan(data);
}

// --- actions ----------------------------------------------------------------------------------------

void PaymentFormViewController::exitFromPaymentView() {
    if (isRecognizerViewOpen) {
        if (cardRecognizer) cardRecognizer->stopScan();
        isRecognizerViewOpen = false;
        focusCardNumberWhenInvalid();
        return;
    }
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
    if (isProductionMode) return;  // the button is off outside test mode; a forced action changes nothing
    autoFocusEnabled = false;
    hideKeyboard();
    if (auto target = delegate.lock()) target->didTestCardFormSelected();
}

// --- renderers ----------------------------------------------------------------------------------

void PaymentFormViewController::loadPANRender() {
    if (!panRender) return;
    locateRenderInView(panRender->getView());
    panRender->txtElement->delegate = std::static_pointer_cast<ui::TextFieldDelegate>(panRender);
    panRender->txtElement->becomeFirstResponder();
    if (auto container = cardContainerView_.lock()) container->layoutIfNeeded();
}

void PaymentFormViewController::loadRenders() {
    auto container = cardContainerView_.lock();
    if (!container) return;
    Ref<AbstractRendererProtocol> securityCode;
    Ref<AbstractRendererProtocol> expiry;
    for (const auto& renderer : renderList) {
        if (!securityCode && std::dynamic_pointer_cast<CVVRenderer>(renderer)) securityCode = renderer;
        if (!expiry && std::dynamic_pointer_cast<ExpiryDateRenderer>(renderer)) expiry = renderer;
    }
    Ref<ui::View> securityCodeView = securityCode ? securityCode->getView() : ui::View::make();
    Ref<ui::View> expiryView = expiry ? expiry->getView() : ui::View::make();
    locateRenderInView(expiry ? createDateCVVCombinationView(expiryView, securityCodeView)
                              : createDateCVVCombinationView(securityCodeView, expiryView));
    for (const auto& renderer : renderList) {
        if (std::dynamic_pointer_cast<CVVRenderer>(renderer) || std::dynamic_pointer_cast<ExpiryDateRenderer>(renderer))
            continue;
        auto field = renderer->getField();
        if (std::dynamic_pointer_cast<BooleanRenderer>(renderer) && field &&
            field->fieldName == DNAParserConstant::kFieldDoRegister)
            locateDoRegisterRender(renderer->getView());
        else
            locateRenderInView(renderer->getView());
    }
    container->layoutSubviews();
    for (const auto& renderer : renderList) {
        if (auto text = std::dynamic_pointer_cast<TextFieldRenderer>(renderer))
            text->txtElement->delegate = std::static_pointer_cast<ui::TextFieldDelegate>(text);
    }
}

void PaymentFormViewController::updateRenderList(std::vector<Ref<AbstractRendererProtocol>> renderers) {
    if (renderers.empty())
        disablePaymentCapability();
    else
        plat::NotificationCenter::defaultCenter().post(NotificationName::DidHideKeyboardRequired, self());
    auto container = cardContainerView_.lock();
    auto box = doRegisterContainerView_.lock();
    if (!container || !box) return;
    const std::vector<Ref<ui::View>> placed = container->subviews();
    for (const auto& subview : placed) {
        if (panRenderTag && subview->tag() == *panRenderTag) {
            lastRenderedView = subview;
            ui::Layout::removeAll(*container);
            ui::Layout::make(*container, [&](ui::Maker& make) {
                make.bottom().equalTo(*subview, ui::Attribute::bottom).offset(10);
            });
        } else {
            ui::Layout::removeAll(*subview);
            subview->removeFromSuperview();
        }
    }
    container->layoutSubviews();
    box->setHidden(true);
    const std::vector<Ref<ui::View>> boxed = box->subviews();
    for (const auto& subview : boxed) {
        ui::Layout::removeAll(*subview);
        subview->removeFromSuperview();
    }
    box->layoutSubviews();
    renderList = std::move(renderers);
    loadRenders();
    postValidationRequest();
}

void PaymentFormViewController::locateRenderInView(const Ref<ui::View>& view) {
    auto container = cardContainerView_.lock();
    if (!container || !view) return;
    container->addSubview(view);
    Ref<ui::View> previous = lastRenderedView;
    if (!previous) panRenderTag = view->tag();
    ui::Layout::make(*view, [&](ui::Maker& make) {
        if (previous)
            make.top().equalTo(*previous, ui::Attribute::bottom);
        else
            make.top().equalTo(*container).offset(20);
        make.left().equalTo(*container).offset(20);
        make.right().equalTo(*container).offset(-20);
    });
    ui::Layout::removeAll(*container);
    ui::Layout::make(*container,
                     [&](ui::Maker& make) { make.bottom().equalTo(*view, ui::Attribute::bottom).offset(10); });
    lastRenderedView = view;
}

void PaymentFormViewController::locateDoRegisterRender(const Ref<ui::View>& view) {
    auto box = doRegisterContainerView_.lock();
    if (!box || !view) return;
    box->addSubview(view);
    ui::Layout::make(*view, [&](ui::Maker& make) {
        make.top().equalTo(*box);
        make.left().equalTo(*box).offset(20);
        make.right().equalTo(*box).offset(-20);
    });
    ui::Layout::make(*box, [&](ui::Maker& make) { make.bottom().equalTo(*view, ui::Attribute::bottom); });
    box->setHidden(false);
    ViewUtil::createShadowForView(box.get());
}

Ref<ui::View> PaymentFormViewController::createDateCVVCombinationView(const Ref<ui::View>& leftView,
                                                                      const Ref<ui::View>& rightView) {
    auto row = ui::StackView::make({20, 120, 200, 120});
    row->setAxis(ui::LayoutAxis::horizontal);
    row->setAlignment(ui::StackAlignment::center);
    row->setDistribution(ui::StackDistribution::fillEqually);
    row->setSpacing(20);
    row->addArrangedSubview(leftView);
    row->addArrangedSubview(rightView);
    ui::Layout::make(*row, [&](ui::Maker& make) { make.height().equalTo(*leftView, ui::Attribute::height); });
    return row;
}

void PaymentFormViewController::cleanPaymentFormReference() {
    panRender = nullptr;
    activeField = nullptr;
    renderList.clear();
    renderList.shrink_to_fit();
    Weak<PaymentFormViewController> weak = self();
    plat::MainQueue::async([weak] {
        auto screen = weak.lock();
        if (!screen) return;
        screen->contentController->removeScriptMessageHandler(screen->kAuthenticationErrorMsg);
        screen->contentController->removeScriptMessageHandler(screen->kAuthenticationSuccessMsg);
    });
    authWebView = nullptr;
    cardRecognizer = nullptr;
    lastRenderedView = nullptr;
    loadingView = nullptr;
    messageView = nullptr;
    relativeView = nullptr;
}

void PaymentFormViewController::cleanUIElements() {
    if (panRender) panRender->cleanOnError();
    for (const auto& renderer : renderList) renderer->cleanOnError();
}

void PaymentFormViewController::setFocusForFirstEmpty() {
    auto container = cardContainerView_.lock();
    if (!container) return;
    for (const auto& renderer : renderList) {
        if (renderer->isValid()) continue;
        auto text = std::dynamic_pointer_cast<TextFieldRenderer>(renderer);
        if (!text) continue;
        if (auto* field = dynamic_cast<ui::TextField*>(container->viewWithTag(text->txtElement->tag()))) {
            field->becomeFirstResponder();
            return;
        }
    }
}

bool PaymentFormViewController::panRenderIsSavedCard() const {
    return std::dynamic_pointer_cast<TokenPANRenderer>(panRender) != nullptr;
}

void PaymentFormViewController::shadowScanOffer() {
    if (panRender) panRender->createShadowForScanView();
}

void PaymentFormViewController::focusCardNumberWhenInvalid() {
    if (panRender && !panRender->isValid()) panRender->txtElement->becomeFirstResponder();
}

}  // namespace vemo
