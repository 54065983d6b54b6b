/*
 * Runs the saved-card form on top of the shared generator. Building the form puts the token's
 * identifier, the brand and the read-only values into the screen's payment data, then sets up the
 * masked number, the view and the remaining renderers. A pay tap takes the read-only values out
 * again before the shared payment run begins.
 */
#include "sdk/Engine/PaymentForm/Generator/PaymentFormTokenGenerator.h"

#include "sdk/Manager/DNA/DNAParserConstant.h"
#include "sdk/Model/Brand.h"

namespace vemo {

PaymentFormTokenGenerator::PaymentFormTokenGenerator(plat::Ref<Token> token, plat::Ref<DNAProtocol> dna,
                                                     plat::Ref<VADConfig> vadConfig, SuccessCompletion onSuccess,
                                                     ErrorCompletion onError, ScreenFactory screenFactory)
    : PaymentFormGenerator(std::move(dna), std::move(vadConfig), std::move(onSuccess), std::move(onError),
                           std::move(screenFactory)),
      token_(std::move(token)) {}

plat::Ref<PaymentFormTokenGenerator> PaymentFormTokenGenerator::create(
    plat::Ref<Token> token, plat::Ref<DNAProtocol> dna, plat::Ref<VADConfig> vadConfig, SuccessCompletion onSuccess,
    ErrorCompletion onError, ScreenFactory screenFactory) {
    // The constructor is private, so std::make_shared could not call it; the object is made with
    // new and handed straight to its Ref.
    plat::Ref<PaymentFormTokenGenerator> generator(
        new PaymentFormTokenGenerator(std::move(token), std::move(dna), std::move(vadConfig), std::move(onSuccess),
                                      std::move(onError), std::move(screenFactory)));
    generator->startObserving();
    return generator;
}

plat::Ref<plat::ui::ViewController> PaymentFormTokenGenerator::generate() {
    auto screen = PaymentFormGenerator::generate();
    auto form = paymentForm();
    if (!form || !token_ || !token_->card) return screen;
    const Card& card = *token_->card;
    auto& values = form->paymentData()->paymentInfoDict;
    values[std::string(kPaymentMethodToken)] = token_->tokenId;
    values[DNAParserConstant::kBrand] = card.brandName;
    for (const auto& field : card.fieldList) {
        if (!field || !field->readOnly) continue;
        // A read-only field without a value has its entry removed, so no older value stays under
        // its name.
        if (field->value)
            values[field->fieldName] = *field->value;
        else
            values.erase(field->fieldName);
    }
    auto panField = card.getField(DNAParserConstant::kFieldPanKey);
    // Without a card-number field the screen goes back with the values above filled in, but with
    // no masked number and no render-list update.
    if (!panField) return screen;
    form->setTokenPanRender({panField, Brand::getBrand(card.brandName)});
    form->loadViewHidingTestCardButton();
    updateRenderListForCard(card);
    return screen;
}

void PaymentFormTokenGenerator::filterPaymentData() {
    auto form = paymentForm();
    if (!form || !token_ || !token_->card) return;
    for (const auto& field : token_->card->fieldList)
        if (field && field->readOnly) form->paymentData()->paymentInfoDict.erase(field->fieldName);
}

void PaymentFormTokenGenerator::didExecutePaymentSelected() {
    // Must come before the base handler, which starts the payment from this data. On a repeated
    // tap the entries are already gone and the erase does nothing.
    filterPaymentData();
    PaymentFormGenerator::didExecutePaymentSelected();
}

}  // namespace vemo
