/*
 * Runs the payment form screen: it places the renderers it is given, shows the header, overlays
 * and pay button, and passes the user's actions to a weakly held delegate. Keyboard, scan,
 * authentication, layout and test banner each live in a helper object, connected once the view has
 * loaded. Notifications tie the parts together; some observers last as long as the screen, others
 * only from viewWillAppear to viewWillDisappear. Showing or hiding the pay button or the message
 * banner also moves the content's bottom pin, which the keyboard helper keeps.
 */
#include "sdk/Engine/PaymentForm/PaymentFormViewController.h"

#include "platform/dispatch/MainQueue.h"
#include "platform/dispatch/NotificationCenter.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Format.h"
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
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "sdk/Engine/PaymentForm/AuthenticationPanel.h"
#include "sdk/Engine/PaymentForm/CardScanFlow.h"
#include "sdk/Engine/PaymentForm/FormFocusOrder.h"
#include "sdk/Engine/PaymentForm/FormHeaderLabels.h"
#include "sdk/Engine/PaymentForm/FormRenderLayout.h"
#include "sdk/Engine/PaymentForm/Generator/RenderListPlan.h"
#include "sdk/Engine/PaymentForm/KeyboardAvoidance.h"
#include "sdk/Engine/PaymentForm/Renderer/PANRenderer.h"
#include "sdk/Engine/PaymentForm/TestModeBanner.h"
#include "sdk/Model/Payment.h"
#include "sdk/Resources/Internationalization/Localizable.h"
#include "sdk/Util/AccessibilityIdentifiersConstant.h"
#include "sdk/Util/BundleUtil.h"
#include "sdk/Util/LanguageUtil.h"
#include "sdk/Util/MainThreadCheck.h"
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

// Only creates the helpers. They are connected in viewDidLoad, because the views they work on do
// not exist before the nib is loaded.
PaymentFormViewController::PaymentFormViewController(std::optional<std::string> nibName, Ref<plat::Bundle> bundle)
    : ViewController(std::move(nibName), std::move(bundle)),
      paymentData_(std::make_shared<Payment>()),
      authentication_(std::make_shared<AuthenticationPanel>()),
      cardScan_(std::make_shared<CardScanFlow>()),
      keyboard_(std::make_shared<KeyboardAvoidance>()),
      layout_(std::make_shared<FormRenderLayout>()),
      testModeBanner_(std::make_shared<TestModeBanner>()) {
    // Done before the view is first asked for, since loading it needs the nib "PaymentForm" to be
    // registered.
    registerLibraryNibs();
}

// The screen has to be owned by a shared pointer: its observers and the helpers' callbacks keep
// weak references to it.
Ref<PaymentFormViewController> PaymentFormViewController::make() {
    return std::make_shared<PaymentFormViewController>("PaymentForm", BundleUtil::getBundle());
}

PaymentFormViewController::~PaymentFormViewController() {
    SDKLogger::log("PaymentFormVewController deinit call");
    // The observers are registered under this pointer, so they have to go before the address can
    // be used again.
    plat::NotificationCenter::defaultCenter().removeObserver(this);
}

// --- lifecycle ----------------------------------------------------------------------------------

void PaymentFormViewController::viewDidLoad() {
    VEMO_MAIN_THREAD();
    ViewController::viewDidLoad();
    // The set-up runs once per screen, however often it is asked for (observers registered once).
    if (setUpDone_) return;
    setUpDone_ = true;
    setNeedsStatusBarAppearanceUpdate();
    view()->setAccessibilityIdentifier(AccessibilityIdentifiersConstant::paymentFormId);
    view()->setBackgroundColor(ThemeResource::getSdkPrimaryColor());
    // Comes before the pay button is configured, because that step pins the content's bottom
    // through the keyboard helper, and the helper does nothing until it has its content view.
    attachHelpers();
    configurePayButton();
    FormHeaderLabels::write(header_, {headerView(), btnQuitPaymentView(), lbShopName(), lbOrderId(), lbAmount()});
    if (auto button = btnPay()) button->setAccessibilityIdentifier(AccessibilityIdentifiersConstant::payBtn);
    // The pay title takes the theme's font at the point size the shop name has at this moment;
    // without a font name it keeps its own.
    if (auto fontName = ThemeResource::getPreferredFontName(); fontName && btnPay() && lbShopName())
        btnPay()->titleLabel().setFont(ui::Font::named(*fontName, lbShopName()->effectiveFont().pointSize));
    observe(NotificationName::DidChangeAutoFocusCapabilityRequired,
            [](PaymentFormViewController& self, const plat::Notification& n) { self.setFocusCapability(n); });
    // A banner about the last attempt goes as soon as the card number is edited: it spoke of the
    // card the person is now changing.
    observe(NotificationName::DidCardNumberEdited, [](PaymentFormViewController& self, const plat::Notification&) {
        if (self.messageView_) self.hideMessageView();
    });
    observe(ui::kKeyboardDidHideNotification,
            [](PaymentFormViewController& self, const plat::Notification& n) { self.keyboard_->keyboardDidHide(n); });
    observe(ui::kKeyboardDidShowNotification,
            [](PaymentFormViewController& self, const plat::Notification& n) { self.keyboard_->keyboardDidShow(n); });
    // Placed after the observers are registered, so a keyboard that comes up when the card number
    // takes the focus is noticed.
    loadPANRender();
    if (!header_.isProductionMode)
        testModeBanner_->show({testView(), lbWorkMode(), btnTestForm(), nslyConstraintModeWork()}, 3);
}

// Registers a handler with this screen as the observer. The closure holds the screen weakly and
// locks it for the length of the call: a late notification does nothing, and the screen cannot be
// destroyed halfway through a handler. Handlers are plain function pointers, so they cannot
// capture anything and get the screen as an argument.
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
    VEMO_MAIN_THREAD();
    // These three observers last only while the screen shows, so a form that has left the screen
    // no longer starts a scan on request. Each name has its removal in viewWillDisappear; the two
    // lists must change together.
    observe(NotificationName::DidScanCardSelected,
            [](PaymentFormViewController& self, const plat::Notification&) { self.cardScan_->start(); });
    observe(NotificationName::DidHideKeyboardRequired,
            [](PaymentFormViewController& self, const plat::Notification&) { self.hideKeyboard(); });
    observe(NotificationName::DidSetLayoutNeeded,
            [](PaymentFormViewController& self, const plat::Notification&) { self.viewDidLayoutSubviews(); });
    ViewController::viewWillAppear(animated);
    restoreFocusAfterTestCards();
}

void PaymentFormViewController::viewDidAppear(bool animated) {
    VEMO_MAIN_THREAD();
    // Only a form with a saved card sets the focus here; for others it was already asked for in
    // loadPANRender.
    if (panRenderIsSavedCard()) setFocusForFirstEnable();
    ViewController::viewDidAppear(animated);
}

void PaymentFormViewController::viewWillDisappear(bool animated) {
    VEMO_MAIN_THREAD();
    auto& center = plat::NotificationCenter::defaultCenter();
    // Removed by name and not all at once, so that the keyboard, focus and card number observers
    // from viewDidLoad go on working while the screen is covered.
    center.removeObserver(this, NotificationName::DidScanCardSelected);
    center.removeObserver(this, NotificationName::DidHideKeyboardRequired);
    center.removeObserver(this, NotificationName::DidSetLayoutNeeded);
    ViewController::viewWillDisappear(animated);
}

// Runs after a layout pass and also straight from the DidSetLayoutNeeded observer, so it has to
// bear being repeated at any time and may touch an overlay only if there is one.
void PaymentFormViewController::viewDidLayoutSubviews() {
    VEMO_MAIN_THREAD();
    ViewController::viewDidLayoutSubviews();
    // The locked reference is a temporary that lives until the call returns, which keeps the view
    // alive for the raw pointer.
    ViewUtil::createShadowForView(cardContainerView_.lock().get());
    ViewUtil::createShadowForView(doRegisterContainerView_.lock().get());
    if (messageView_) messageView_->setNeedsLayout();
    if (loadingView_) loadingView_->setNeedsLayout();
    shadowScanOffer();
}

unsigned PaymentFormViewController::supportedInterfaceOrientations() const {
    const unsigned supported = ui::Application::shared().orientationsForFirstWindow();
    // An open scanner narrows the answer to portrait only when the app allows portrait: an app
    // with portrait and landscape gets portrait alone, while a landscape-only app keeps its own
    // set.
    if (cardScan_->isRecognizerViewOpen() && (supported & ui::kOrientationPortrait)) return ui::kOrientationPortrait;
    return supported;
}

// --- header and pay button --------------------------------------------------------------------

bool PaymentFormViewController::isRegisterMode() const { return header_.isRegisterMode(); }

// Leaves the button hidden but already titled, coloured and enabled. Hiding has to be the last
// step, because switching to the enabled state makes a hidden button visible again.
void PaymentFormViewController::configurePayButton() {
    auto button = btnPay();
    if (!button) return;
    button->layer().cornerRadius = 6;
    configurePayButtonInEnableMode();
    button->setTitleColor(ThemeResource::getSdkSecondaryColor());
    button->setTitle(isRegisterMode() ? kLangRegisterButtonText() : kLangPayButton());
    setBtnPayHidden();
}

// Without the button the content ends at the save-card box, with no gap when the box is hidden
// too. A keyboard that is up keeps its room: with a visible box and a keyboard of 300, the content
// ends 20 + 300 = 320 below the box, and only the 20 is recorded as the plain gap.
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
    // A button that is already visible keeps its pin. This matters while a message is up:
    // showMessageView has made the gap larger, and enabling or disabling the button must not
    // shrink it.
    if (!button || !button->isHidden()) return;
    button->setHidden(false);
    keyboard_->pinContentBottom(button, 20, keyboard_->keyboardHeight());
}

void PaymentFormViewController::configurePayButtonInEnableMode() { showPayButton(true); }

void PaymentFormViewController::configurePayButtonInDisableMode() { showPayButton(false); }

// Both states show the button, so a caller that wants it gone has to use setBtnPayHidden instead.
void PaymentFormViewController::showPayButton(bool enabled) {
    auto button = btnPay();
    if (!button) return;
    setBtnPayVisible();
    button->setBackgroundColor(enabled ? ThemeResource::getSdkPrimaryColor()
                                       : ThemeResource::getColorForTextPlaceHolder());
    button->setEnabled(enabled);
}

void PaymentFormViewController::enablePaymentCapability() {
    VEMO_MAIN_THREAD();
    configurePayButtonInEnableMode();
}

// Normally the button disappears, but during a payment or under a message it stays visible and
// disabled. The message banner is laid out against the button and needs it in place.
void PaymentFormViewController::disablePaymentCapability(bool isPaymentInProcess) {
    VEMO_MAIN_THREAD();
    if (isPaymentInProcess || messageView_)
        configurePayButtonInDisableMode();
    else
        setBtnPayHidden();
    hideLoadingView();
}

// --- overlays ----------------------------------------------------------------------------------

void PaymentFormViewController::showLoadingView() {
    VEMO_MAIN_THREAD();
    // A second call keeps the first overlay and its text.
    if (loadingView_) return;
    loadingView_ = std::make_shared<LoadingView>(ui::Screen::main().bounds());
    // The overlay always gets its content: an amount that cannot be formatted shows the plain
    // in-process text instead of an empty box.
    std::string text = kLangRegisterInProcesText();
    // With order "A7" and amount "1250" the text names both the order and the formatted amount;
    // without an order it names the amount alone. An amount such as "12a" cannot be formatted and
    // leads to the plain text. Amount "0" never gets here and keeps the registration text.
    if (!isRegisterMode()) {
        if (auto formatted = header_.formattedAmount()) {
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
    VEMO_MAIN_THREAD();
    // Set even when no overlay is up. A caller that wants automatic focus off has to clear the
    // flag after this call, as executePaymentAction does.
    autoFocusEnabled_ = true;
    if (!loadingView_) return;
    loadingView_->removeFromSuperview();
    loadingView_ = nullptr;
}

void PaymentFormViewController::showMessageView(const std::string& message) {
    VEMO_MAIN_THREAD();
    auto content = contentView_.lock();
    auto button = btnPay();
    if (!content || !button) return;
    const std::string text = message.empty() ? kLangGeneralErrorMsgText() + "\n" + kLangRetryMsgText() : message;
    // A second message reuses the banner that is up and only changes its text.
    if (!messageView_) messageView_ = MessageView::make({0, 0, 30, 0});
    messageView_->setMessageText(text);
    content->addSubview(messageView_);
    const double height = messageView_->configureConstrainsForMsgView(*button, *content);
    // Sent once the banner is set, so that a disablePaymentCapability call made in answer keeps
    // the button visible. The pin follows afterwards, because showing or hiding the button would
    // set a pin of its own.
    postValidationRequest();
    // The larger gap is recorded as the plain one, so it also survives the keyboard going down. A
    // banner 60 high gives a gap of 140 below the button.
    keyboard_->pinContentBottom(button, height + 80, 0);
    autoFocusEnabled_ = false;
    hideKeyboard();
    if (auto scroll = scrollView()) scroll->setContentOffset({0, scroll->contentSize().height});
}

void PaymentFormViewController::hideMessageView() {
    VEMO_MAIN_THREAD();
    if (messageView_) {
        messageView_->removeFromSuperview();
        // Cleared before the validation request below; otherwise disablePaymentCapability would
        // still see a message and keep the button visible.
        messageView_ = nullptr;
        keyboard_->pinContentBottom(btnPay(), 20, 0);
    }
    // Sent even when no banner was up, so each call asks for a new check of the form.
    postValidationRequest();
}

void PaymentFormViewController::postValidationRequest() {
    plat::NotificationCenter::defaultCenter().post(NotificationName::DidPaymentFormValidationRequired, self(),
                                                   paymentInProcessInfo(false));
}

// Closes the form without telling the delegate, unlike exitFromPaymentView, which reports a
// cancelled payment.
void PaymentFormViewController::dismissPaymentFormView() {
    VEMO_MAIN_THREAD();
    autoFocusEnabled_ = false;
    hideKeyboard();
    dismiss(true);
}

void PaymentFormViewController::hideKeyboard() {
    VEMO_MAIN_THREAD();
    // The check keeps a call that comes too early from loading the view just to end editing in it.
    if (isViewLoaded()) view()->endEditing(true);
}

// --- helpers ------------------------------------------------------------------------------------

void PaymentFormViewController::attachHelpers() {
    // The screen owns the helpers and the helpers store these callbacks. Capturing the screen
    // strongly would close a cycle, and neither side would ever be freed.
    Weak<PaymentFormViewController> weak = self();
    keyboard_->attach(scrollView(), contentView(), view());
    layout_->attach(cardContainerView_, doRegisterContainerView_);
    AuthenticationPanel::Callbacks callbacks;
    callbacks.onSuccess = [weak](const plat::Any& body) {
        auto screen = weak.lock();
        if (!screen) return;
        // The busy overlay goes up before the delegate is told, since the delegate may drop the
        // screen during its call. The locked reference keeps the screen alive until the callback
        // returns.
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
        // Gives null once the screen is gone.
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

// Only stores the renderer. It is placed by loadPANRender, so a renderer meant for the first
// display has to be set before the view loads.
void PaymentFormViewController::setPanRender(Ref<PANRenderer> renderer) {
    VEMO_MAIN_THREAD();
    panRender_ = std::move(renderer);
}

// --- actions ----------------------------------------------------------------------------------------

void PaymentFormViewController::exitFromPaymentView() {
    // When cancel() answers true the tap is used up: the form stays open, the delegate hears
    // nothing, and a second tap is needed to leave.
    if (cardScan_->cancel()) {
        focusCardNumberWhenInvalid();
        return;
    }
    autoFocusEnabled_ = false;
    hideKeyboard();
    // The generator hears of it once the form is gone: what it shows next (the selector again)
    // is presented after the dismissal has ended, never into a window the form still leaves.
    Weak<PaymentFormDelegate> target = delegate_;
    // Holds the delegate weakly and not the screen, so the report does not depend on the screen
    // outliving its dismissal.
    auto tell = [target] {
        if (auto delegate = target.lock()) delegate->didCancelPaymentSelected();
    };
    // A form that nobody presented has no dismissal to wait for, so the delegate is told at once.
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
    // Kept as the last step, because the delegate may drop the screen from inside this call.
    if (auto target = delegate_.lock()) target->didExecutePaymentSelected();
}

void PaymentFormViewController::selectTestCardFormAction() {
    if (header_.isProductionMode) return;  // the button is off outside test mode; a forced action changes nothing
    autoFocusEnabled_ = false;
    // Has to come before the keyboard is taken down: once editing has ended there is no focused
    // field left to remember. viewWillAppear asks for the focus back.
    rememberFocusBeforeTestCards();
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
    // Editing is connected before the focus is taken, so the handlers are in place when the first
    // edit begins.
    panRender_->connectEditing();
    panRender_->takeFocus();
    if (auto container = cardContainerView_.lock()) container->layoutIfNeeded();
}

void PaymentFormViewController::updateRenderList(std::vector<Ref<AbstractRendererProtocol>> renderers) {
    VEMO_MAIN_THREAD();
    // An empty list takes the means to pay away. Otherwise the keyboard is sent down by
    // notification, which this screen hears only between viewWillAppear and viewWillDisappear.
    if (renderers.empty())
        disablePaymentCapability();
    else
        plat::NotificationCenter::defaultCenter().post(NotificationName::DidHideKeyboardRequired, self());
    // Leaving before anything is assigned keeps the old renderers and their placement flags
    // matched.
    if (!cardContainerView_.lock() || !doRegisterContainerView_.lock()) return;
    renderList_ = std::move(renderers);
    const FormLayoutPlan plan = layout_->placeRenderers(renderList_);
    // Runs parallel to renderList_, one flag per renderer, so the two must be replaced together.
    // With flags true, false, true only the first and third renderers are connected for editing.
    placed_ = plan.placed;
    for (size_t i = 0; i < renderList_.size(); ++i)
        if (placed_[i]) renderList_[i]->connectEditing();
    // Comes last, so the check meets the new fields already placed and connected.
    postValidationRequest();
}

void PaymentFormViewController::locateRenderInView(const Ref<ui::View>& view) {
    VEMO_MAIN_THREAD();
    layout_->append(view);
}

const Ref<ui::View>& PaymentFormViewController::lastRenderedView() const { return layout_->lastPlaced(); }

// Drops the renderers and overlays and has most helpers release what they hold. The helper objects
// themselves stay, so a late call to one of them still finds a live object. The placement flags
// are emptied along with the renderers they describe.
void PaymentFormViewController::cleanPaymentFormReference() {
    VEMO_MAIN_THREAD();
    panRender_ = nullptr;
    renderList_.clear();
    // Clearing alone keeps the vector's storage; this asks for it to be given back.
    renderList_.shrink_to_fit();
    authentication_->release();
    cardScan_->release();
    placed_.clear();
    layout_->release();
    loadingView_ = nullptr;
    messageView_ = nullptr;
    keyboard_->release();
}

void PaymentFormViewController::cleanUIElements() {
    VEMO_MAIN_THREAD();
    // The card number's renderer is null before it is set and after the clean-up, whereas the list
    // is then just empty. Entries of the list are used unchecked and must not be null.
    if (panRender_) panRender_->cleanOnError();
    for (const auto& renderer : renderList_) renderer->cleanOnError();
}

bool PaymentFormViewController::panRenderIsSavedCard() const { return panRender_ && panRender_->showsSavedCard(); }

void PaymentFormViewController::shadowScanOffer() {
    // Layout passes can come before a renderer is set or after the clean-up, so a null one is
    // normal here.
    if (panRender_) panRender_->createShadowForScanView();
}
}  // namespace vemo
