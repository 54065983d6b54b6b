#include "sdk/Engine/PaymentForm/PaymentFormViewController.h"

#include "platform/dispatch/MainQueue.h"
#include "platform/dispatch/NotificationCenter.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/NumberParse.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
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
#include "sdk/Engine/PaymentForm/AuthenticationPanel.h"
#include "sdk/Engine/PaymentForm/CardScanFlow.h"
#include "sdk/Engine/PaymentForm/Generator/RenderListPlan.h"
#include "sdk/Engine/PaymentForm/KeyboardAvoidance.h"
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

PaymentFormViewController::PaymentFormViewController(std::optional<std::string> nibName, Ref<plat::Bundle> bundle)
    : ViewController(std::move(nibName), std::move(bundle)),
      paymentData_(std::make_shared<Payment>()),
      authentication_(std::make_shared<AuthenticationPanel>()),
      cardScan_(std::make_shared<CardScanFlow>()),
      keyboard_(std::make_shared<KeyboardAvoidance>()) {
    registerLibraryNibs();
}

Ref<PaymentFormViewController> PaymentFormViewController::make() {
    return std::make_shared<PaymentFormViewController>("PaymentForm", BundleUtil::getBundle());
}

PaymentFormViewController::~PaymentFormViewController() {
    SDKLogger::log("PaymentFormVewController deinit call");
    plat::NotificationCenter::defaultCenter().removeObserver(this);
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
    attachHelpers();
    configurePayButton();
    if (auto label = lbOrderId()) {
        if (auto order = header_.orderReference())
            label->setText(kLangOrder() + " " + *order);
        else
            label->setText(isRegisterMode() ? kLangRegisterHeader() : kLangPayment());
    }
    if (auto label = lbAmount()) {
        if (auto text = formattedAmount()) label->setText(*text);
        label->setHidden(isRegisterMode());
    }
    if (auto label = lbShopName()) label->setText(header_.shopName.value_or(""));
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
            [](PaymentFormViewController& self, const plat::Notification& n) { self.keyboard_->keyboardDidHide(n); });
    observe(ui::kKeyboardDidShowNotification,
            [](PaymentFormViewController& self, const plat::Notification& n) { self.keyboard_->keyboardDidShow(n); });
    loadPANRender();
    if (!header_.isProductionMode) {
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
            [](PaymentFormViewController& self, const plat::Notification&) { self.cardScan_->start(); });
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
    if (messageView_) messageView_->setNeedsLayout();
    if (loadingView_) loadingView_->setNeedsLayout();
    shadowScanOffer();
}

unsigned PaymentFormViewController::supportedInterfaceOrientations() const {
    const unsigned supported = ui::Application::shared().orientationsForFirstWindow();
    if (cardScan_->isRecognizerViewOpen() && (supported & ui::kOrientationPortrait)) return ui::kOrientationPortrait;
    return supported;
}

// --- header and pay button --------------------------------------------------------------------

std::optional<std::string> PaymentFormViewController::formattedAmount() const {
    if (!header_.amount || !header_.currency || header_.amount->starts_with('+')) return std::nullopt;  // digits only
    const auto value = plat::parseUInt64(*header_.amount);
    if (!value) return std::nullopt;
    return CurrencyUtil::formatAmountByCurrency(*value, *header_.currency);
}

bool PaymentFormViewController::isRegisterMode() const { return !header_.amount || *header_.amount == "0"; }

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

void PaymentFormViewController::setBtnPayHidden() {
    auto button = btnPay();
    auto box = doRegisterContainerView_.lock();
    if (!button || !box) return;
    button->setHidden(true);
    const double keyboard = keyboard_->keyboardHeight();
    keyboard_->pinContentBottom(box, box->isHidden() ? 0 : 20, keyboard);
}

void PaymentFormViewController::setBtnPayVisible() {
    auto button = btnPay();
    if (!button || !button->isHidden()) return;
    button->setHidden(false);
    keyboard_->pinContentBottom(button, 20, keyboard_->keyboardHeight());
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
    if (isPaymentInProcess || messageView_)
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
        button->setEnabled(!header_.isProductionMode);
    }
    if (auto constraint = nslyConstraintModeWork()) constraint->constant = header_.isProductionMode ? 0 : 80;
    if (auto banner = testView()) banner->setHidden(header_.isProductionMode);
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
    if (loadingView_) return;
    loadingView_ = std::make_shared<LoadingView>(ui::Screen::main().bounds());
    // The overlay always gets its content: an amount that cannot be formatted shows the plain
    // in-process text instead of an empty box.
    std::string text = kLangRegisterInProcesText();
    if (!isRegisterMode()) {
        if (auto formatted = formattedAmount()) {
            if (auto order = header_.orderReference())
                text = plat::format(kLangPaymentInProcessWithOrderReference(), {*order, *formatted});
            else
                text = plat::format(kLangPaymentInProcessWithoutOrderRef(), {*formatted});
        } else {
            text = LanguageUtil::getLocalizedStringForKey(kPaymentInProcessKey);
        }
    }
    loadingView_->customizeView(text);
    view()->addSubview(loadingView_);
    if (auto main = viewMainContainer()) loadingView_->configureConstrainsForView(*main);
}

void PaymentFormViewController::hideLoadingView() {
    autoFocusEnabled_ = true;
    if (!loadingView_) return;
    loadingView_->removeFromSuperview();
    loadingView_ = nullptr;
}

void PaymentFormViewController::showMessageView(const std::string& message) {
    auto content = contentView_.lock();
    auto button = btnPay();
    if (!content || !button) return;
    const std::string text = message.empty() ? kLangGeneralErrorMsgText() + "\n" + kLangRetryMsgText() : message;
    if (!messageView_) messageView_ = MessageView::make({0, 0, 30, 0});
    messageView_->setMessageText(text);
    content->addSubview(messageView_);
    const double height = messageView_->configureConstrainsForMsgView(*button, *content);
    postValidationRequest();
    keyboard_->pinContentBottom(button, height + 80, 0);
    autoFocusEnabled_ = false;
    hideKeyboard();
    if (auto scroll = scrollView()) scroll->setContentOffset({0, scroll->contentSize().height});
}

void PaymentFormViewController::hideMessageView() {
    if (messageView_) {
        messageView_->removeFromSuperview();
        messageView_ = nullptr;
        keyboard_->pinContentBottom(btnPay(), 20, 0);
    }
    postValidationRequest();
}

void PaymentFormViewController::postValidationRequest() {
    plat::NotificationCenter::defaultCenter().post(NotificationName::DidPaymentFormValidationRequired, self(),
                                                   paymentInProcessInfo(false));
}

void PaymentFormViewController::dismissPaymentFormView() {
    autoFocusEnabled_ = false;
    hideKeyboard();
    dismiss(true);
}

void PaymentFormViewController::hideKeyboard() {
    if (isViewLoaded()) view()->endEditing(true);
}

// --- focus -------------------------------------------------------------------------------------

void PaymentFormViewController::setFocusInRender(int tag) {
    if (!autoFocusEnabled_ || isInAutoFillForTestMode_) return;
    auto container = cardContainerView_.lock();
    ui::View* target = container ? container->viewWithTag(tag) : nullptr;
    if (!target) return;
    focusAndOpenList(*target);
}

void PaymentFormViewController::focusAndOpenList(ui::View& target) {
    // A field that does not take the focus (a person moving it elsewhere with the keyboard) keeps
    // its list closed.
    if (auto* field = dynamic_cast<ui::TextField*>(&target); field && !field->becomeFirstResponder()) return;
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
    if (auto enabled = readIsAutoFocusEnabled(notification)) autoFocusEnabled_ = *enabled;
    keyboard_->setActiveField(std::dynamic_pointer_cast<ui::ErrorTextField>(readActiveField(notification)));
}

// --- helpers ------------------------------------------------------------------------------------

void PaymentFormViewController::attachHelpers() {
    Weak<PaymentFormViewController> weak = self();
    keyboard_->attach(scrollView(), contentView(), view());
    AuthenticationPanel::Callbacks callbacks;
    callbacks.onSuccess = [weak](const plat::Any& body) {
        auto screen = weak.lock();
        if (!screen) return;
        screen->showLoadingView();
        if (auto target = screen->delegate_.lock()) target->didAuthenticationRequired(body);
    };
    callbacks.onLibraryError = [weak](const std::string& message) {
        auto screen = weak.lock();
        if (!screen) return;
        if (auto target = screen->delegate_.lock()) target->didAuthenticationLibraryError(message);
    };
    authentication_->attach(viewMainContainer(), authView_.lock(), std::move(callbacks));

    CardScanFlow::Host host;
    host.suspendFocus = [weak] {
        if (auto screen = weak.lock()) {
            screen->autoFocusEnabled_ = false;
            screen->hideKeyboard();
        }
    };
    host.container = [weak]() -> Ref<ui::View> {
        auto screen = weak.lock();
        return screen ? screen->viewMainContainer() : nullptr;
    };
    host.present = [weak](const Ref<ui::ViewController>& alert) {
        if (auto screen = weak.lock()) screen->present(alert, true);
    };
    host.onScan = [weak](const Ref<ScanData>& data) {
        auto screen = weak.lock();
        if (!screen) return;
        if (auto target = screen->delegate_.lock()) target->didCardRecognizedByScan(data);
    };
    cardScan_->setHost(std::move(host));
}

void PaymentFormViewController::setPanRender(Ref<PANRenderer> renderer) { panRender_ = std::move(renderer); }

// --- actions ----------------------------------------------------------------------------------------

void PaymentFormViewController::exitFromPaymentView() {
    if (cardScan_->cancel()) {
        focusCardNumberWhenInvalid();
        return;
    }
    autoFocusEnabled_ = false;
    hideKeyboard();
    // The generator hears of it once the form is gone: what it shows next (the selector again)
    // is presented after the dismissal has ended, never into a window the form still leaves.
    Weak<PaymentFormDelegate> target = delegate_;
    auto tell = [target] {
        if (auto delegate = target.lock()) delegate->didCancelPaymentSelected();
    };
    if (presentingViewController())
        dismiss(true, tell);
    else
        tell();
}

void PaymentFormViewController::executePaymentAction() {
    hideLoadingView();
    hideMessageView();
    autoFocusEnabled_ = false;
    hideKeyboard();
    if (auto target = delegate_.lock()) target->didExecutePaymentSelected();
}

void PaymentFormViewController::selectTestCardFormAction() {
    if (header_.isProductionMode) return;  // the button is off outside test mode; a forced action changes nothing
    autoFocusEnabled_ = false;
    hideKeyboard();
    // Taking the keyboard away ended the card number's editing: an empty number is not the
    // person's mistake, and must not greet them flagged when the list closes unused.
    if (panRender_) panRender_->unflagWhenEmpty();
    if (auto target = delegate_.lock()) target->didTestCardFormSelected();
}

// --- renderers ----------------------------------------------------------------------------------

void PaymentFormViewController::loadPANRender() {
    if (!panRender_) return;
    locateRenderInView(panRender_->getView());
    panRender_->txtElement->delegate = std::static_pointer_cast<ui::TextFieldDelegate>(panRender_);
    panRender_->txtElement->becomeFirstResponder();
    if (auto container = cardContainerView_.lock()) container->layoutIfNeeded();
}

void PaymentFormViewController::loadRenders() {
    auto container = cardContainerView_.lock();
    if (!container) return;
    Ref<AbstractRendererProtocol> securityCode;
    Ref<AbstractRendererProtocol> expiry;
    for (const auto& renderer : renderList_) {
        if (!securityCode && std::dynamic_pointer_cast<CVVRenderer>(renderer)) securityCode = renderer;
        if (!expiry && std::dynamic_pointer_cast<ExpiryDateRenderer>(renderer)) expiry = renderer;
    }
    Ref<ui::View> securityCodeView = securityCode ? securityCode->getView() : ui::View::make();
    Ref<ui::View> expiryView = expiry ? expiry->getView() : ui::View::make();
    locateRenderInView(expiry ? createDateCVVCombinationView(expiryView, securityCodeView)
                              : createDateCVVCombinationView(securityCodeView, expiryView));
    for (const auto& renderer : renderList_) {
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
    for (const auto& renderer : renderList_) {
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
        if (panRenderTag_ && subview->tag() == *panRenderTag_) {
            lastRenderedView_ = subview;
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
    renderList_ = std::move(renderers);
    loadRenders();
    postValidationRequest();
}

void PaymentFormViewController::locateRenderInView(const Ref<ui::View>& view) {
    auto container = cardContainerView_.lock();
    if (!container || !view) return;
    container->addSubview(view);
    Ref<ui::View> previous = lastRenderedView_;
    if (!previous) panRenderTag_ = view->tag();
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
    lastRenderedView_ = view;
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
    // Both halves as high as the higher: an error shown under one field makes room in the row for
    // itself, and the two fields stay level.
    ui::Layout::make(*rightView, [&](ui::Maker& make) { make.height().equalTo(*leftView, ui::Attribute::height); });
    return row;
}

void PaymentFormViewController::cleanPaymentFormReference() {
    panRender_ = nullptr;
    renderList_.clear();
    renderList_.shrink_to_fit();
    authentication_->release();
    cardScan_->release();
    lastRenderedView_ = nullptr;
    loadingView_ = nullptr;
    messageView_ = nullptr;
    keyboard_->release();
}

void PaymentFormViewController::cleanUIElements() {
    if (panRender_) panRender_->cleanOnError();
    for (const auto& renderer : renderList_) renderer->cleanOnError();
}

void PaymentFormViewController::setFocusForFirstEmpty() {
    auto container = cardContainerView_.lock();
    if (!container) return;
    for (const auto& renderer : renderList_) {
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
    return std::dynamic_pointer_cast<TokenPANRenderer>(panRender_) != nullptr;
}

void PaymentFormViewController::shadowScanOffer() {
    if (panRender_) panRender_->createShadowForScanView();
}

void PaymentFormViewController::focusCardNumberWhenInvalid() {
    if (panRender_ && !panRender_->isValid()) panRender_->txtElement->becomeFirstResponder();
}

}  // namespace vemo
