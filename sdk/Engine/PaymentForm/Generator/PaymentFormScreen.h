#pragma once
// What a payment form generator asks of its form screen: the screen operations the generators use,
// in the generators' own terms. `PaymentFormViewControllerScreen` puts them onto the real
// `PaymentFormViewController` and its renderers; tests put a recording fake in its place.
//
// The generator owns its screen object (plat::Ref); the screen reaches the generator only through
// the weak `PaymentFormScreenDelegate` it is given. Renderers live in the screen: the generator
// names them by their place in the render list (the renderers below the card number, in order).
// Threads: every operation on the main thread only.

#include "platform/foundation/Object.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/ViewController.h"
#include "sdk/Engine/PaymentForm/Generator/RenderListPlan.h"
#include "sdk/Engine/PaymentForm/PaymentFormDelegate.h"
#include "sdk/Engine/PaymentForm/PaymentFormHeader.h"
#include "sdk/Engine/PaymentForm/Renderer/BrandIdentificationDelegate.h"
#include "sdk/Engine/TestCardForm/TestCardFormDelegate.h"
#include "sdk/Model/DNA/Field.h"
#include "sdk/Model/DNA/PaymentMode.h"
#include "sdk/Model/Payment.h"
#include "sdk/Model/TestCard/TestBrand.h"
#include "sdk/Model/TestCard/TestCard.h"
#include "sdk/ScanData.h"

#include <optional>
#include <string>
#include <vector>

namespace vemo {

// What the generator receives from its screen: the screen's user actions (PaymentFormDelegate), the
// card-number renderer's brand reports (BrandIdentificationDelegate) and the test card picked on
// the test-card form (TestCardFormDelegate). Every call comes on the main thread, except a scan
// result, which may come on the recognizer's thread.
class PaymentFormScreenDelegate : public PaymentFormDelegate,
                                  public BrandIdentificationDelegate,
                                  public TestCardFormDelegate {};

class PaymentFormScreen {
public:
    using Header = PaymentFormHeader;

    // What the card-number renderer of a card form is made with.
    struct PanRendererSetup {
        plat::Ref<Field> field;
        std::vector<std::string> cardNames;
        std::optional<std::vector<std::string>> brandPriority;
        std::optional<std::vector<std::string>> brandsForActiveCategory;
        bool isCardScanEnabled = false;
        PaymentMode mode = PaymentMode::production;
    };

    // What the masked card-number renderer of a saved-card form is made with.
    struct TokenPanRendererSetup {
        plat::Ref<Field> field;
        BrandEntry brand;
    };

    virtual ~PaymentFormScreen() = default;

    // The screen to present.
    virtual plat::Ref<plat::ui::ViewController> viewController() = 0;
    virtual void setDelegate(plat::Weak<PaymentFormScreenDelegate> delegate) = 0;
    virtual void setHeader(const Header& header) = 0;
    // The form's payment data, into which every binder of the form writes.
    virtual plat::Ref<Payment> paymentData() = 0;

    // Card number.
    virtual void setPanRender(const PanRendererSetup& setup) = 0;
    virtual void setTokenPanRender(const TokenPanRendererSetup& setup) = 0;
    virtual bool hasPanRender() = 0;
    virtual void setPanForceBrandList(const std::vector<std::string>& brandNames) = 0;
    // The card-number renderer's own typing handler, replacing the whole text by `number` in one edit.
    virtual void typeInPanRender(const std::string& number) = 0;
    virtual void executePanAutoValidation() = 0;
    // Loads the screen's view (the saved-card form lays out before it is presented) and hides the
    // test-card button.
    virtual void loadViewHidingTestCardButton() = 0;

    // Render list: renderers made from `plan` (binders on `paymentData()`, the security-code
    // renderer told `cardBrandName`, installments formatted in `currency`) replace those on screen.
    virtual void updateRenderList(const std::vector<RenderListPlan::Entry>& plan, const std::string& cardBrandName,
                                  const std::string& currency) = 0;
    virtual std::vector<plat::Ref<Field>> renderedFields() = 0;
    virtual bool isRendererValid(size_t index) = 0;
    // Shows the general invalid-field text on a text-field renderer; other renderers are not marked.
    virtual void setRendererError(size_t index) = 0;

    virtual bool isPaymentWithPANOnly() = 0;
    virtual void setIsPaymentWithPANOnly(bool value) = 0;
    virtual bool isInAutoFillForTestMode() = 0;
    virtual void setIsInAutoFillForTestMode(bool value) = 0;

    virtual void enablePaymentCapability() = 0;
    virtual void disablePaymentCapability(bool isPaymentInProcess) = 0;
    virtual void setFocusInRender(int tag) = 0;
    virtual void setFocusForFirstEmpty() = 0;
    // The first field to fill again takes the focus: the first, the card number included, whose
    // value fails its checks (as a refused payment leaves a field it cleared).
    virtual void setFocusForFirstInvalid() = 0;

    virtual void showLoadingView() = 0;
    virtual void hideLoadingView() = 0;
    virtual void showMessageView(const std::string& message) = 0;
    virtual void cleanUIElements() = 0;
    virtual void dismissPaymentFormView() = 0;
    virtual void cleanPaymentFormReference() = 0;

    // 3-D Secure.
    virtual void loadAuthWebViewContent(const std::string& page) = 0;
    virtual void setAuthWebViewVisible(bool visible, std::optional<double> width, std::optional<double> height) = 0;
    virtual std::string userAgent() = 0;
    // The main container's size, once the view is loaded.
    virtual std::optional<plat::ui::Size> mainContainerSize() = 0;

    // Presents the test-card form listing `testBrands`, full screen, over the form.
    virtual void presentTestCardForm(const std::vector<plat::Ref<TestBrand>>& testBrands) = 0;
};

}  // namespace vemo
