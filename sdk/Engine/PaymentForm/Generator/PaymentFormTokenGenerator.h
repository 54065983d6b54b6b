#pragma once
// The generator of the saved-card form: the saved card's number masked and read-only, its read-only
// values shown disabled, the remaining fields (typically the security code) to complete. The form's
// payment data carries "paymentMethodToken" with the token's identifier, so the pay tap sends it
// unchanged after the read-only values have been removed from it (`filterPaymentData`).
// The saved-card form never offers the test-card form.
// Ownership and threads: as PaymentFormGenerator; everything here runs on the main thread.

#include "sdk/Engine/PaymentForm/Generator/PaymentFormGenerator.h"
#include "sdk/Model/DNA/Token.h"

namespace vemo {

class PaymentFormTokenGenerator : public PaymentFormGenerator {
public:
    static plat::Ref<PaymentFormTokenGenerator> create(plat::Ref<Token> token, plat::Ref<DNAProtocol> dna,
                                                       plat::Ref<VADConfig> vadConfig, SuccessCompletion onSuccess,
                                                       ErrorCompletion onError, ScreenFactory screenFactory = {});

    std::string className() const override { return "PaymentFormTokenGenerator"; }

    const plat::Ref<Token>& token() const { return token_; }

    plat::Ref<plat::ui::ViewController> generate() override;
    void didExecutePaymentSelected() override;
    // Removes the entry of every read-only field of the saved card from the form's payment data.
    void filterPaymentData();

private:
    PaymentFormTokenGenerator(plat::Ref<Token> token, plat::Ref<DNAProtocol> dna, plat::Ref<VADConfig> vadConfig,
                              SuccessCompletion onSuccess, ErrorCompletion onError, ScreenFactory screenFactory);

    plat::Ref<Token> token_;
};

}  // namespace vemo
