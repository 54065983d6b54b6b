/*
 * Drives the card form on top of the base generator: it configures the card-number renderer, then
 * swaps the fields below it whenever a brand is reported. A brand is resolved to a card
 * definition, which supplies both the render list and the number's validation rules. Scans and
 * test cards share one path: values for the other fields are written into the form's payment data
 * first, then generateFillForm types the number. The base generate must have stored the form
 * before any of this has an effect, since the methods that fill or change the form return early
 * without one.
 */
#include "sdk/Engine/PaymentForm/Generator/PaymentFormCardGenerator.h"

#include "platform/dispatch/MainQueue.h"
#include "platform/dispatch/NotificationCenter.h"
#include "sdk/Engine/PaymentForm/Detector/BrandDetectorFactory.h"
#include "sdk/Engine/PaymentForm/Detector/TestCardsFileBrandDetector.h"
#include "sdk/Engine/PaymentForm/Generator/ScanPaymentData.h"
#include "sdk/Engine/PaymentForm/Generator/TestPaymentData.h"
#include "sdk/Engine/PaymentForm/Renderer/PANBrandAcceptance.h"
#include "sdk/Engine/PaymentForm/Renderer/PANRenderer.h"
#include "sdk/Engine/PaymentForm/Rule/VemoLuhnRule.h"
#include "sdk/Engine/PaymentForm/Rule/VemoMaxLengthRule.h"
#include "sdk/Engine/PaymentForm/Rule/VemoMinLengthRule.h"
#include "sdk/Engine/PaymentForm/Rule/VemoNonEmptyRule.h"
#include "sdk/Manager/DNA/DNAParserConstant.h"
#include "sdk/Manager/TestCards/TestCardsFileManager.h"
#include "sdk/Model/Brand.h"
#include "sdk/Resources/Internationalization/Localizable.h"
#include "sdk/Util/Notifications.h"
#include "sdk/Util/SDKLogger.h"

namespace vemo {

plat::Ref<PaymentFormCardGenerator> PaymentFormCardGenerator::create(plat::Ref<DNAProtocol> dna,
                                                                     plat::Ref<VADConfig> vadConfig,
                                                                     SuccessCompletion onSuccess,
                                                                     ErrorCompletion onError,
                                                                     ScreenFactory screenFactory) {
    plat::Ref<PaymentFormCardGenerator> generator(new PaymentFormCardGenerator(
        std::move(dna), std::move(vadConfig), std::move(onSuccess), std::move(onError), std::move(screenFactory)));
    // Must follow the construction: startObserving takes a weak reference to the generator, which
    // exists only once a Ref owns it.
    generator->startObserving();
    return generator;
}

PaymentFormCardGenerator::~PaymentFormCardGenerator() { SDKLogger::log("PaymentFormCardGenerator deinit call"); }

plat::Ref<Field> PaymentFormCardGenerator::defaultPanField() {
    std::vector<plat::Ref<BaseRule>> rules = {
        std::make_shared<VemoMinLengthRule>(PANRenderer::kDefaultPANMinLength, kLangInvalidCardError()),
        std::make_shared<VemoMaxLengthRule>(PANRenderer::kDefaultPANMaxLength, kLangInvalidCardError()),
        std::make_shared<VemoNonEmptyRule>(kLangInvalidFieldError()),
        std::make_shared<VemoLuhnRule>(kLangInvalidCardError()),
    };
    return std::make_shared<Field>(DNAParserConstant::kFieldPanKey, FieldType::PAN, false, false, true, true,
                                   std::nullopt, std::nullopt, std::move(rules));
}

// The base call creates and stores the form, so the card-number renderer can be set up only after
// it. Without a form the base result is returned as it is.
plat::Ref<plat::ui::ViewController> PaymentFormCardGenerator::generate() {
    auto screen = PaymentFormGenerator::generate();
    auto form = paymentForm();
    if (!form) return screen;
    plat::Ref<Field> panField;
    for (const auto& card : activeDNA()->cardList()) {
        if (card && card->brandName == Brand::kDefaultBrand.brandName) {
            panField = card->getField(DNAParserConstant::kFieldPanKey);
            break;
        }
    }
    PaymentFormScreen::PanRendererSetup setup;
    // The fallback serves two cases: no card in the list bears the default brand name, or that
    // card has no "pan" field.
    setup.field = panField ? panField : defaultPanField();
    setup.cardNames = activeDNA()->getCardNameList();
    setup.brandPriority = activeDNA()->brandPriority();
    setup.brandsForActiveCategory = activeDNA()->brandsForActiveCategory();
    setup.isCardScanEnabled = vadConfig()->isCardScanEnabled();
    setup.mode = activeDNA()->getPaymentMode();
    form->setPanRender(setup);
    return screen;
}

plat::Ref<Card> PaymentFormCardGenerator::cardFor(const BrandEntry& brand) const {
    auto card = activeDNA()->getCardByName(brand.brandName);
    return card ? card : activeDNA()->getCardByName(Brand::kDefaultBrand.brandName);
}

std::optional<std::vector<plat::Ref<BaseRule>>> PaymentFormCardGenerator::cardNumberRules(
    const BrandEntry& brand) const {
    auto card = cardFor(brand);
    if (!card) return std::nullopt;
    auto pan = card->getField(DNAParserConstant::kFieldPanKey);
    return pan ? pan->validatorList : std::vector<plat::Ref<BaseRule>>{};
}

void PaymentFormCardGenerator::didBrandIdentificationSuccess(const std::optional<BrandEntry>& brand) {
    // A brand without a card definition of its own still gets here through the default card. The
    // render list is replaced before the rules are posted.
    if (auto card = brand ? cardFor(*brand) : nullptr) {
        updateRenderListForCard(*card);
        // cardFor has just found a card for this brand, so cardNumberRules returns a list, though
        // an empty one when the card has no "pan" field.
        plat::NotificationCenter::defaultCenter().post(
            NotificationName::DidPanValidationRulesShouldBeUpdated, shared_from_this(),
            validationListInfo(cardNumberRules(*brand).value_or(std::vector<plat::Ref<BaseRule>>{})));
        return;
    }
    // Reached when no brand is reported, or when neither the brand nor the default has a card.
    // With no rendered fields validatePaymentForm goes by the PAN-only flag alone, so it has to be
    // false here to keep payment disabled.
    if (auto form = paymentForm()) {
        form->setIsPaymentWithPANOnly(false);
        form->updateRenderList({}, "", activeDNA()->currency());
    }
}

void PaymentFormCardGenerator::generateFillForm(const std::string& number,
                                                const std::optional<std::vector<std::string>>& brandNames) {
    auto form = paymentForm();
    if (!form) return;
    form->paymentData()->paymentInfoDict[DNAParserConstant::kFieldPanKey] = number;
    // While this flag is set, setFocusToNextRender still validates but moves no focus, so the
    // renderers' notifications cannot pull the focus about during the fill. It must be cleared
    // again on the way out.
    form->setIsInAutoFillForTestMode(true);
    if (form->hasPanRender()) {
        // The forced brands are set before the number is typed, so they are in place when the
        // renderer handles the edit.
        if (brandNames) form->setPanForceBrandList(*brandNames);
        form->typeInPanRender(number);
        form->executePanAutoValidation();
    }
    form->setIsInAutoFillForTestMode(false);
}

void PaymentFormCardGenerator::didCardRecognizedByScan(const plat::Ref<ScanData>& scan) {
    if (!scan) return;
    if (plat::MainQueue::isMainThread()) {
        applyScan(*scan);
        return;
    }
    plat::Weak<PaymentFormGenerator> weak = weakSelf();
    // The block runs after this call has returned, so it takes its own copy of the scan, and a
    // weak reference that lets a generator released meanwhile skip the work.
    auto copy = std::make_shared<ScanData>(*scan);
    plat::MainQueue::async([weak, copy] {
        if (auto self = std::static_pointer_cast<PaymentFormCardGenerator>(weak.lock())) self->applyScan(*copy);
    });
}

void PaymentFormCardGenerator::applyScan(const ScanData& scan) {
    auto detector = BrandDetectorFactory::getDetector(BrandDetectorType::kBinRange);
    if (!detector) return;
    const std::string number = scan.recognizedNumber.value_or("");
    // Detection may return several brands; sorting puts the description's preferred one first, and
    // that one is used. An empty result selects the default brand.
    auto brands = activeDNA()->sortBrandList(detector->detect(number, activeDNA()->getCardNameList()));
    const std::string brandName = brands.empty() ? Brand::kDefaultBrand.brandName : brands.front().brandName;
    auto card = activeDNA()->getCardByName(brandName);
    // A detected brand need not have a definition. The default card stands in for it, and if that
    // is absent too the scan is dropped without touching the form.
    if (!card) card = activeDNA()->getCardByName(Brand::kDefaultBrand.brandName);
    if (!card) return;
    auto form = paymentForm();
    // The scanned values go into the payment data before the number is typed. The detected
    // brandName is passed on even when the default card stands in for it.
    if (form) ScanPaymentData::apply(*form->paymentData(), *card, scan, brandName);
    generateFillForm(number);
    // Comes last, because the focus moves held back during the fill leave the choice of field to
    // this call.
    if (form) form->setFocusForFirstEmpty();
}

bool PaymentFormCardGenerator::isTestMode() const { return activeDNA()->getPaymentMode() == PaymentMode::test; }

void PaymentFormCardGenerator::didTestCardFormSelected() {
    auto form = paymentForm();
    if (!form || !isTestMode()) return;
    // The brands the form takes: those of the description, less those the chosen category leaves out.
    std::vector<std::string> brands = activeDNA()->getAssociatedBrandList();
    const auto cardNames = activeDNA()->getCardNameList();
    // Only brands with the verdict refused are removed; any other verdict keeps the brand on
    // offer.
    std::erase_if(brands, [&](const std::string& name) {
        return PANBrandAcceptance::verdict(name, cardNames, activeDNA()->brandsForActiveCategory()) ==
               PANBrandAcceptance::Verdict::refused;
    });
    form->presentTestCardForm(TestCardsFileManager::instance()->getTestBrandList(brands));
}

void PaymentFormCardGenerator::didTestCardSelected(const plat::Ref<TestCard>& card) {
    // The mode is tested again here, so a selection that arrives without the test form having been
    // opened is still ignored outside test mode.
    if (card && isTestMode()) generatePaymentFormForTest(*card);
}

void PaymentFormCardGenerator::generatePaymentFormForTest(const TestCard& testCard) {
    auto form = paymentForm();
    if (!form) return;
    plat::Ref<Card> card;
    if (!testCard.brands.empty()) {
        TestCardsFileBrandDetector detector;
        // The test card's own brands are passed to the detector along with the number and the card
        // names. The first brand after sorting decides which card definition's fields get test
        // values.
        auto brands =
            activeDNA()->sortBrandList(detector.detect(testCard.pan, activeDNA()->getCardNameList(), testCard.brands));
        if (!brands.empty()) card = activeDNA()->getCardByName(brands.front().brandName);
    }
    auto& values = form->paymentData()->paymentInfoDict;
    if (card) {
        auto testData = TestPaymentData::make(card->brandName == Brand::kAmexBrand.brandName);
        // The old values are cleared before the card's fields are filled, so the new ones are not
        // wiped. With no card found this whole block is skipped and only the brand and the number
        // are written.
        form->paymentData()->clearPaymentData();
        for (const auto& field : card->fieldList) {
            if (!field) continue;
            // A field for which the test data has no value is erased rather than left as it was,
            // so it starts out empty.
            auto found = testData->paymentInfoDict.find(field->fieldName);
            if (found != testData->paymentInfoDict.end())
                values[field->fieldName] = found->second;
            else
                values.erase(field->fieldName);
        }
    }
    // Written after the field loop, so it overrides a brand value copied there. The default brand
    // stands until something else writes this key.
    values[DNAParserConstant::kBrand] = Brand::kDefaultBrand.brandName;
    // The list counts as given even when it is empty, so setPanForceBrandList is called for each
    // test card once the form has its card-number renderer.
    generateFillForm(testCard.pan, testCard.brands);
}

}  // namespace vemo
