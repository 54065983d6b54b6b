#pragma once
// The native payment form: header (shop, order, amount), the card-number renderer, the renderers of
// the chosen card, the save-card box, the pay button, the test-mode banner, the busy overlay and the
// message banner. Helpers own the rest: the 3-D Secure panel (AuthenticationPanel), the card scan
// (CardScanFlow), keeping the edited field clear of the keyboard (KeyboardAvoidance) and placing the
// renderers' views (FormRenderLayout, after FormLayoutPlan); where the focus goes is FormFocusOrder's. It
// holds no payment logic: the form generator builds it from the nib "PaymentForm" through the
// `PaymentFormScreen` seam, drives it through the operations below, and hears back only through the
// weak delegate.
//
// Ownership: the screen owns its renderers, the payment data, the overlays while shown and its three
// helpers. Outlets and the delegate are weak.
// Threads: main thread only (the card scan's exceptions are CardScanFlow's).

#include "platform/dispatch/Notification.h"
#include "platform/ui/ViewController.h"
#include "sdk/Engine/PaymentForm/PaymentFormDelegate.h"
#include "sdk/Engine/PaymentForm/PaymentFormHeader.h"

#include <optional>
#include <string>
#include <vector>

namespace plat {
class Bundle;
}
namespace plat::ui {
class Button;
class Label;
class LayoutConstraint;
class ScrollView;
class TextField;
class View;
}  // namespace plat::ui

namespace vemo {

class AbstractRendererProtocol;
class AuthenticationPanel;
class CardScanFlow;
class FormRenderLayout;
class KeyboardAvoidance;
class LoadingView;
class MessageView;
class PANRenderer;
class Payment;
class TestModeBanner;

class PaymentFormViewController final : public plat::ui::ViewController {
public:
    // Auto focus on, a new Payment holding only the brand "DEFAULT", no renderer; the view loads later.
    PaymentFormViewController(std::optional<std::string> nibName, plat::Ref<plat::Bundle> bundle);
    // The screen of the nib "PaymentForm" of the SDK bundle, as the form generators build it.
    static plat::Ref<PaymentFormViewController> make();
    ~PaymentFormViewController() override;
    std::string className() const override { return "PaymentFormViewController"; }

    // --- what the generator sets before the view loads ----------------------------------------------
    void setHeader(const PaymentFormHeader& header) { header_ = header; }
    const PaymentFormHeader& header() const { return header_; }
    void setDelegate(plat::Weak<PaymentFormDelegate> delegate) { delegate_ = std::move(delegate); }
    plat::Ref<PaymentFormDelegate> delegate() const { return delegate_.lock(); }
    // The card-number renderer (a TokenPANRenderer on the saved-card form); null until set.
    void setPanRender(plat::Ref<PANRenderer> renderer);
    const plat::Ref<PANRenderer>& panRender() const { return panRender_; }

    // --- state --------------------------------------------------------------------------------------
    // The form's payment data, into which every binder of the form writes.
    const plat::Ref<Payment>& paymentData() const { return paymentData_; }
    // The renderers below the card number, in order.
    const std::vector<plat::Ref<AbstractRendererProtocol>>& renderList() const { return renderList_; }
    bool isPaymentWithPANOnly() const { return isPaymentWithPANOnly_; }
    void setIsPaymentWithPANOnly(bool value) { isPaymentWithPANOnly_ = value; }
    // While a test card fills the form, no field takes the focus.
    bool isInAutoFillForTestMode() const { return isInAutoFillForTestMode_; }
    // A form filled for the person (a test card chosen, a scan) gives no field the focus back.
    void setIsInAutoFillForTestMode(bool value) {
        isInAutoFillForTestMode_ = value;
        if (value) fieldBeforeTestCards_.reset();
    }
    bool autoFocusEnabled() const { return autoFocusEnabled_; }
    // The busy overlay and the message banner while shown, else null.
    const plat::Ref<LoadingView>& loadingView() const { return loadingView_; }
    const plat::Ref<MessageView>& messageView() const { return messageView_; }

    // --- helpers (made with the screen; attached to its views on load) --------------------------------
    AuthenticationPanel& authenticationPanel() const { return *authentication_; }
    CardScanFlow& cardScan() const { return *cardScan_; }
    KeyboardAvoidance& keyboardAvoidance() const { return *keyboard_; }

    // --- outlets (weak; null until the view is loaded) -------------------------------------------
    plat::Ref<plat::ui::View> headerView() const { return headerView_.lock(); }
    plat::Ref<plat::ui::Button> btnQuitPaymentView() const { return btnQuitPaymentView_.lock(); }
    plat::Ref<plat::ui::Label> lbAmount() const { return lbAmount_.lock(); }
    plat::Ref<plat::ui::Label> lbOrderId() const { return lbOrderId_.lock(); }
    plat::Ref<plat::ui::Label> lbShopName() const { return lbShopName_.lock(); }
    plat::Ref<plat::ui::View> viewMainContainer() const { return viewMainContainer_.lock(); }
    plat::Ref<plat::ui::Button> btnPay() const { return btnPay_.lock(); }
    plat::Ref<plat::ui::ScrollView> scrollView() const { return scrollView_.lock(); }
    plat::Ref<plat::ui::View> contentView() const { return contentView_.lock(); }
    plat::Ref<plat::ui::View> cardContainerView() const { return cardContainerView_.lock(); }
    plat::Ref<plat::ui::View> doRegisterContainerView() const { return doRegisterContainerView_.lock(); }
    plat::Ref<plat::ui::View> testView() const { return testView_.lock(); }
    plat::Ref<plat::ui::Label> lbWorkMode() const { return lbWorkMode_.lock(); }
    plat::Ref<plat::ui::LayoutConstraint> nslyConstraintModeWork() const { return nslyConstraintModeWork_.lock(); }
    plat::Ref<plat::ui::Button> btnTestForm() const { return btnTestForm_.lock(); }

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
    // The view placed last in the card container.
    const plat::Ref<plat::ui::View>& lastRenderedView() const;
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
    // The first field whose value fails its checks takes the focus (a list stays closed); the card
    // number is among the fields only when asked (after a refused payment, not after a scan).
    void setFocusForFirstEmpty(bool withCardNumber = false);
    void setFocusForFirstEnable();

private:
    friend struct PaymentFormNib;  // assigns the outlets and binds the actions

    void loadPANRender();
    void configurePayButton();
    void attachHelpers();
    void configurePayButtonInEnableMode();
    void configurePayButtonInDisableMode();
    // Shows the pay button, enabled in the primary colour or disabled in the placeholder colour.
    void showPayButton(bool enabled);
    void setBtnPayHidden();
    void setBtnPayVisible();
    void exitFromPaymentView();
    void executePaymentAction();
    void selectTestCardFormAction();
    void setFocusCapability(const plat::Notification& notification);
    void observe(const std::string& name, void (*handler)(PaymentFormViewController&, const plat::Notification&));
    plat::Ref<PaymentFormViewController> self() {
        return std::static_pointer_cast<PaymentFormViewController>(shared_from_this());
    }
    void postValidationRequest();
    // The renderers whose text fields take the focus, in the form's order (FormFocusOrder): the
    // card number's first when asked and placed, then the placed renderers of the list.
    std::vector<plat::Ref<AbstractRendererProtocol>> focusRenderers(bool withCardNumber) const;
    bool panRenderIsSavedCard() const;
    void shadowScanOffer();
    void focusCardNumberWhenInvalid();
    // The field editing when the test-card list opens (which takes the keyboard away) edits again
    // when the list closes unused (its close button), as when it opened; not when a card chosen
    // filled the form, nor when another field took the focus meanwhile.
    void rememberFocusBeforeTestCards();
    void restoreFocusAfterTestCards();

    PaymentFormHeader header_;
    plat::Weak<PaymentFormDelegate> delegate_;
    const plat::Ref<Payment> paymentData_;
    std::vector<plat::Ref<AbstractRendererProtocol>> renderList_;
    plat::Ref<PANRenderer> panRender_;
    std::vector<bool> placed_;  // per renderer of the list: whether the layout placed it
    bool isPaymentWithPANOnly_ = false;
    bool autoFocusEnabled_ = true;
    bool isInAutoFillForTestMode_ = false;
    plat::Weak<plat::ui::TextField> fieldBeforeTestCards_;  // see rememberFocusBeforeTestCards
    plat::Ref<LoadingView> loadingView_;
    plat::Ref<MessageView> messageView_;
    const plat::Ref<AuthenticationPanel> authentication_;
    const plat::Ref<CardScanFlow> cardScan_;
    const plat::Ref<KeyboardAvoidance> keyboard_;
    const plat::Ref<FormRenderLayout> layout_;
    const plat::Ref<TestModeBanner> testModeBanner_;
    bool setUpDone_ = false;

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
};

}  // namespace vemo
