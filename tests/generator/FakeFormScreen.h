#pragma once
// A recording stand-in for the payment form screen of the generator tests: it records every screen
// operation in order (with the thread it ran on), keeps a render list of fake renderers whose
// validity the test sets, and lets the test play the card-number renderer through hooks.

#include "platform/dispatch/MainQueue.h"
#include "sdk/Engine/PaymentForm/Generator/PaymentFormScreen.h"

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vemo::gentest {

class FakeFormScreen : public PaymentFormScreen {
public:
    struct FakeRenderer {
        plat::Ref<Field> field;
        int tag = 0;
        RenderListPlan::RendererKind kind = RenderListPlan::RendererKind::Text;
        bool valid = true;
        bool inError = false;
    };

    static plat::Ref<FakeFormScreen> make() { return std::make_shared<FakeFormScreen>(); }
    ~FakeFormScreen() override {
        if (onRelease) onRelease();
    }

    // Recorded operations, oldest first ("showLoadingView", "setFocusInRender 303", ...).
    std::vector<std::string> calls() const;
    size_t count(const std::string& call) const;
    void clearCalls();
    // Operations that ran off the main thread.
    std::vector<std::string> offMainCalls() const;

    plat::Weak<PaymentFormScreenDelegate> delegate;
    plat::Ref<PaymentFormScreenDelegate> owner() const { return delegate.lock(); }
    Header header;
    plat::Ref<Payment> data = std::make_shared<Payment>();
    std::optional<PanRendererSetup> pan;
    std::optional<TokenPanRendererSetup> tokenPan;
    std::vector<std::string> forcedBrands;
    std::vector<FakeRenderer> renderers;
    std::string lastCardBrand;
    bool panOnly = false;
    bool autoFill = false;
    bool loadingUp = false;
    int validityQuestions = 0;
    std::vector<std::string> messages;
    std::vector<std::string> pages;
    std::optional<std::pair<double, double>> authViewSize;
    std::string agent = "FakeAgent/1.0";
    std::vector<plat::Ref<TestBrand>> presentedTestBrands;
    // Called with the number typed into the card-number renderer (the test plays the renderer).
    std::function<void(const std::string&)> onType;
    std::function<void()> onAutoValidation;
    // Called after every recorded operation (any thread).
    std::function<void(const std::string&)> onCall;
    // Called when the last reference goes (on the thread that let it go).
    std::function<void()> onRelease;

    plat::Ref<plat::ui::ViewController> viewController() override { return nullptr; }
    void setDelegate(plat::Weak<PaymentFormScreenDelegate> d) override;
    void setHeader(const Header& h) override;
    plat::Ref<Payment> paymentData() override { return data; }
    void setPanRender(const PanRendererSetup& setup) override;
    void setTokenPanRender(const TokenPanRendererSetup& setup) override;
    bool hasPanRender() override { return pan.has_value() || tokenPan.has_value(); }
    void setPanForceBrandList(const std::vector<std::string>& brandNames) override;
    void typeInPanRender(const std::string& number) override;
    void executePanAutoValidation() override;
    void loadViewHidingTestCardButton() override { record("loadViewHidingTestCardButton"); }
    void updateRenderList(const std::vector<RenderListPlan::Entry>& plan, const std::string& cardBrandName,
                          const std::string& currency) override;
    std::vector<plat::Ref<Field>> renderedFields() override;
    bool isRendererValid(size_t index) override;
    void setRendererError(size_t index) override;
    bool isPaymentWithPANOnly() override { return panOnly; }
    void setIsPaymentWithPANOnly(bool value) override { panOnly = value; }
    bool isInAutoFillForTestMode() override { return autoFill; }
    void setIsInAutoFillForTestMode(bool value) override { autoFill = value; }
    void enablePaymentCapability() override { record("enablePaymentCapability"); }
    void disablePaymentCapability(bool inProcess) override {
        record(std::string("disablePaymentCapability ") + (inProcess ? "true" : "false"));
    }
    void setFocusInRender(int tag) override { record("setFocusInRender " + std::to_string(tag)); }
    void setFocusForFirstEmpty() override { record("setFocusForFirstEmpty"); }
    void setFocusForFirstInvalid() override { record("setFocusForFirstInvalid"); }
    void showLoadingView() override;
    void hideLoadingView() override;
    void showMessageView(const std::string& message) override;
    void cleanUIElements() override { record("cleanUIElements"); }
    void dismissPaymentFormView() override { record("dismissPaymentFormView"); }
    void cleanPaymentFormReference() override { record("cleanPaymentFormReference"); }
    void loadAuthWebViewContent(const std::string& page) override;
    void setAuthWebViewVisible(bool visible, std::optional<double> width, std::optional<double> height) override;
    std::string userAgent() override { return agent; }
    std::optional<plat::ui::Size> mainContainerSize() override { return plat::ui::Size{375, 600}; }
    void presentTestCardForm(const std::vector<plat::Ref<TestBrand>>& testBrands) override;

private:
    void record(std::string call);

    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
    std::vector<std::string> offMain_;
};

}  // namespace vemo::gentest
