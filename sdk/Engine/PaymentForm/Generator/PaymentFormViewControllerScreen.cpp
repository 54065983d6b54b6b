/*
 * Carries out the generators' screen operations on the real form controller. Card-number and list
 * renderers are made here with binders on the controller's one payment data object, so what the
 * fields write ends up where the generator reads it. The delegate is kept weakly and handed on to
 * the controller, the card-number renderer and the test-card form. Calls that name a renderer by
 * index refer to the controller's current list, which each render-list update replaces.
 */
#include "sdk/Engine/PaymentForm/Generator/PaymentFormViewControllerScreen.h"

#include "platform/foundation/Utf.h"
#include "platform/ui/Button.h"
#include "platform/ui/ErrorTextField.h"
#include "platform/ui/View.h"
#include "sdk/Engine/PaymentForm/AuthenticationPanel.h"
#include "sdk/Engine/PaymentForm/Binder.h"
#include "sdk/Engine/PaymentForm/Generator/FormRendererFactory.h"
#include "sdk/Engine/PaymentForm/Renderer/Core/AbstractRendererProtocol.h"
#include "sdk/Engine/PaymentForm/Renderer/PANBinderMethod.h"
#include "sdk/Engine/PaymentForm/Renderer/PANRenderer.h"
#include "sdk/Engine/PaymentForm/Renderer/TextFieldRenderer.h"
#include "sdk/Engine/PaymentForm/Renderer/TokenPANRenderer.h"
#include "sdk/Engine/TestCardForm/TestCardFormViewController.h"
#include "sdk/Manager/DNA/DNAParserConstant.h"
#include "sdk/Model/Payment.h"

namespace vemo {

PaymentFormViewControllerScreen::PaymentFormViewControllerScreen(plat::Ref<PaymentFormViewController> screen)
    : screen_(std::move(screen)) {}

plat::Ref<PaymentFormScreen> PaymentFormViewControllerScreen::make() {
    return std::make_shared<PaymentFormViewControllerScreen>(PaymentFormViewController::make());
}

// Call this before setPanRender and presentTestCardForm: both read the kept delegate when they
// run, and would otherwise pass on an empty one. Locking gives a strong reference just long enough
// to make a weak one of the base type; a generator already gone yields an empty delegate.
void PaymentFormViewControllerScreen::setDelegate(plat::Weak<PaymentFormScreenDelegate> delegate) {
    delegate_ = delegate;
    screen_->setDelegate(plat::Weak<PaymentFormDelegate>(delegate.lock()));
}

void PaymentFormViewControllerScreen::setHeader(const Header& header) { screen_->setHeader(header); }

plat::Ref<Payment> PaymentFormViewControllerScreen::paymentData() { return screen_->paymentData(); }

void PaymentFormViewControllerScreen::setPanRender(const PanRendererSetup& setup) {
    // Two binders serve one renderer: the number goes through PANBinderMethod under the fixed
    // card-number key, and the brand has its own entry beside it.
    auto numberBinder = std::make_shared<Binder>(screen_->paymentData(), DNAParserConstant::kFieldPanKey,
                                                 std::make_shared<PANBinderMethod>());
    auto brandBinder = std::make_shared<Binder>(screen_->paymentData(), DNAParserConstant::kBrand);
    auto renderer =
        PANRenderer::make(setup.field, setup.cardNames, numberBinder, RenderListPlan::txtPANTag, setup.brandPriority,
                          setup.brandsForActiveCategory, brandBinder, setup.isCardScanEnabled);
    renderer->setBrandIdentificationDelegate(plat::Weak<BrandIdentificationDelegate>(delegate_.lock()));
    screen_->setPanRender(renderer);
    renderer->setActiveDNAMode(setup.mode);
}

void PaymentFormViewControllerScreen::setTokenPanRender(const TokenPanRendererSetup& setup) {
    // Unlike the typed card number, this one is bound under the field's own name, without
    // PANBinderMethod, and the renderer gets no brand delegate. The field must not be null, as it
    // is dereferenced here; the saved-card generator returns early when the card has none.
    auto numberBinder = std::make_shared<Binder>(screen_->paymentData(), setup.field->fieldName);
    auto brandBinder = std::make_shared<Binder>(screen_->paymentData(), DNAParserConstant::kBrand);
    screen_->setPanRender(
        TokenPANRenderer::make(setup.field, numberBinder, RenderListPlan::txtPANTag, setup.brand, brandBinder));
}

bool PaymentFormViewControllerScreen::hasPanRender() { return screen_->panRender() != nullptr; }

void PaymentFormViewControllerScreen::setPanForceBrandList(const std::vector<std::string>& brandNames) {
    if (screen_->panRender()) screen_->panRender()->forceBrands(brandNames);
}

void PaymentFormViewControllerScreen::typeInPanRender(const std::string& number) {
    auto renderer = screen_->panRender();
    if (!renderer) return;
    auto field = renderer->focusField();
    if (!field) return;
    // The range is counted in UTF-16 units, as the handler expects, not in bytes of the string.
    // With "1234" in the field it is {0, 4} and the whole text is replaced; with an empty field it
    // is {0, 0} and the number is simply inserted.
    const size_t length = plat::utf16Length(field->textOrEmpty());
    renderer->shouldChangeCharacters(*field, plat::ui::Utf16Range{0, length}, number);
}

void PaymentFormViewControllerScreen::executePanAutoValidation() {
    if (screen_->panRender()) screen_->panRender()->executeAutoValidation();
}

void PaymentFormViewControllerScreen::updateRenderList(const std::vector<RenderListPlan::Entry>& plan,
                                                       const std::string& cardBrandName, const std::string& currency) {
    std::vector<plat::Ref<AbstractRendererProtocol>> renderers;
    for (const auto& entry : plan) {
        auto binder = std::make_shared<Binder>(screen_->paymentData(), entry.field->fieldName);
        // An entry for which the factory makes nothing is skipped, so the screen's list can be
        // shorter than the plan. If the second of three entries gives no renderer, the third ends
        // up at index 1, not 2.
        if (auto renderer = FormRendererFactory::make(entry, binder, cardBrandName, currency))
            renderers.push_back(std::move(renderer));
    }
    screen_->updateRenderList(std::move(renderers));
}

std::vector<plat::Ref<Field>> PaymentFormViewControllerScreen::renderedFields() {
    std::vector<plat::Ref<Field>> fields;
    // A missing renderer still gets a null place, so a position in this result is also the index
    // to use with isRendererValid and setRendererError. Callers must check for null.
    for (const auto& renderer : screen_->renderList()) fields.push_back(renderer ? renderer->getField() : nullptr);
    return fields;
}

bool PaymentFormViewControllerScreen::isRendererValid(size_t index) {
    // An index past the end or an empty place counts as not valid, so a position kept from an
    // earlier list cannot read out of bounds or pass as a filled field.
    if (index >= screen_->renderList().size() || !screen_->renderList()[index]) return false;
    return screen_->renderList()[index]->isValid();
}

void PaymentFormViewControllerScreen::setRendererError(size_t index) {
    if (index >= screen_->renderList().size()) return;
    if (const auto& renderer = screen_->renderList()[index]) renderer->setError();
}

void PaymentFormViewControllerScreen::loadAuthWebViewContent(const std::string& page) {
    screen_->authenticationPanel().load(page);
}

void PaymentFormViewControllerScreen::setAuthWebViewVisible(bool visible, std::optional<double> width,
                                                            std::optional<double> height) {
    screen_->authenticationPanel().setVisible(visible, width, height);
}

std::string PaymentFormViewControllerScreen::userAgent() { return screen_->authenticationPanel().userAgent(); }

std::optional<plat::ui::Size> PaymentFormViewControllerScreen::mainContainerSize() {
    // There is no size until the view is loaded, nor without a container, so callers need their
    // own answer for the empty case.
    if (!screen_->isViewLoaded()) return std::nullopt;
    auto container = screen_->viewMainContainer();
    if (!container) return std::nullopt;
    return container->frame().size;
}

void PaymentFormViewControllerScreen::loadViewHidingTestCardButton() {
    // The saved-card form is laid out before it is presented: its set-up runs now.
    screen_->viewDidLoad();
    // Hidden after the set-up, so whatever the set-up did to the button's visibility is
    // overridden.
    if (auto button = screen_->btnTestForm()) button->setHidden(true);
}

void PaymentFormViewControllerScreen::presentTestCardForm(const std::vector<plat::Ref<TestBrand>>& testBrands) {
    auto testCardForm = std::make_shared<TestCardFormViewController>();
    // The test-card form reports to the same generator as the payment form; delegate, brands and
    // style are all set before it is presented.
    testCardForm->setDelegate(plat::Weak<TestCardFormDelegate>(delegate_.lock()));
    testCardForm->setTestBrandList(testBrands);
    testCardForm->setModalPresentationStyle(plat::ui::ModalPresentationStyle::fullScreen);
    screen_->present(testCardForm, true);
}

}  // namespace vemo
