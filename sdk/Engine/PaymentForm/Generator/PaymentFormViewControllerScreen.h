#pragma once
// The generators' screen operations on the real payment form screen (`PaymentFormViewController`)
// and its renderers. The renderers a render-list plan asks for are made here, each with a binder
// on the screen's payment data under its field's name (see `FormRendererFactory`).
//
// Ownership: the generator owns this object; it owns the screen until the generator lets it go.
// The screen's delegate and the card-number renderer's brand delegate are the generator (weak).
// Threads: main thread only, like the screen.

#include "sdk/Engine/PaymentForm/Generator/PaymentFormScreen.h"
#include "sdk/Engine/PaymentForm/PaymentFormViewController.h"

namespace vemo {

class PaymentFormViewControllerScreen : public PaymentFormScreen {
public:
    explicit PaymentFormViewControllerScreen(plat::Ref<PaymentFormViewController> screen);
    // A screen made from the SDK bundle's nib "PaymentForm".
    static plat::Ref<PaymentFormScreen> make();

    const plat::Ref<PaymentFormViewController>& screen() const { return screen_; }

    plat::Ref<plat::ui::ViewController> viewController() override { return screen_; }
    void setDelegate(plat::Weak<PaymentFormScreenDelegate> delegate) override;
    void setHeader(const Header& header) override;
    plat::Ref<Payment> paymentData() override;
    void setPanRender(const PanRendererSetup& setup) override;
    void setTokenPanRender(const TokenPanRendererSetup& setup) override;
    bool hasPanRender() override;
    void setPanForceBrandList(const std::vector<std::string>& brandNames) override;
    void typeInPanRender(const std::string& number) override;
    void executePanAutoValidation() override;
    void loadViewHidingTestCardButton() override;
    void updateRenderList(const std::vector<RenderListPlan::Entry>& plan, const std::string& cardBrandName,
                          const std::string& currency) override;
    std::vector<plat::Ref<Field>> renderedFields() override;
    bool isRendererValid(size_t index) override;
    void setRendererError(size_t index) override;
    bool isPaymentWithPANOnly() override { return screen_->isPaymentWithPANOnly(); }
    void setIsPaymentWithPANOnly(bool value) override { screen_->setIsPaymentWithPANOnly(value); }
    bool isInAutoFillForTestMode() override { return screen_->isInAutoFillForTestMode(); }
    void setIsInAutoFillForTestMode(bool value) override { screen_->setIsInAutoFillForTestMode(value); }
    void enablePaymentCapability() override { screen_->enablePaymentCapability(); }
    void disablePaymentCapability(bool inProcess) override { screen_->disablePaymentCapability(inProcess); }
    void setFocusInRender(int tag) override { screen_->setFocusInRender(tag); }
    void setFocusForFirstEmpty() override { screen_->setFocusForFirstEmpty(); }
    void setFocusForFirstInvalid() override { screen_->setFocusForFirstEmpty(true); }
    void showLoadingView() override { screen_->showLoadingView(); }
    void hideLoadingView() override { screen_->hideLoadingView(); }
    void showMessageView(const std::string& message) override { screen_->showMessageView(message); }
    void cleanUIElements() override { screen_->cleanUIElements(); }
    void dismissPaymentFormView() override { screen_->dismissPaymentFormView(); }
    void cleanPaymentFormReference() override { screen_->cleanPaymentFormReference(); }
    void loadAuthWebViewContent(const std::string& page) override;
    void setAuthWebViewVisible(bool visible, std::optional<double> width, std::optional<double> height) override;
    std::string userAgent() override;
    std::optional<plat::ui::Size> mainContainerSize() override;
    void presentTestCardForm(const std::vector<plat::Ref<TestBrand>>& testBrands) override;

private:
    plat::Ref<PaymentFormViewController> screen_;
    plat::Weak<PaymentFormScreenDelegate> delegate_;
};

}  // namespace vemo
