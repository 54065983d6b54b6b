#pragma once
// The generator of the card form: the card number alone at first; the fields of the card definition
// of the brand the card-number renderer reports come below it (and go again when it reports none);
// a card scan or a test-card pick fills the form by typing the number into the card-number
// renderer as one edit while the form's focus moves are held back (`generateFillForm`).
//  - the card-number field is the DEFAULT card definition's own "pan" field, or `defaultPanField()`;
//  - a brand report posts "kNotificationUpdatePANValidationRules" with the reported card
//    definition's "pan" rules (plat::Any::opaque of std::vector<plat::Ref<BaseRule>>) under
//    "kValidationListKey"; the field asks for the same rules (`cardNumberRules`) while its number
//    is typed;
//  - a report of no brand empties the render list and the pay button then stays off;
//  - a scan result is applied on the main thread whatever thread it arrives on;
//  - the test-card form and its cards are refused unless the payment runs in test mode; the form
//    offers the test brands of the description's card definitions that the payment-method
//    category chosen before the form takes (PANBrandAcceptance), so no test card fills a number
//    the card-number field would refuse.
// Ownership and threads: as PaymentFormGenerator; everything here runs on the main thread.

#include "sdk/Engine/PaymentForm/Generator/PaymentFormGenerator.h"

#include <optional>
#include <string>
#include <vector>

namespace vemo {

class PaymentFormCardGenerator : public PaymentFormGenerator {
public:
    static plat::Ref<PaymentFormCardGenerator> create(plat::Ref<DNAProtocol> dna, plat::Ref<VADConfig> vadConfig,
                                                      SuccessCompletion onSuccess, ErrorCompletion onError,
                                                      ScreenFactory screenFactory = {});
    ~PaymentFormCardGenerator() override;

    std::string className() const override { return "PaymentFormCardGenerator"; }

    // Kept for the app's reading only; the scan offer follows the configuration's scanning option.
    bool cardScanEnabled = false;

    plat::Ref<plat::ui::ViewController> generate() override;

    void didBrandIdentificationSuccess(const std::optional<BrandEntry>& brand) override;
    // The "pan" rules of the card definition standing for `brand` (its own, else the any-brand
    // card's; empty when that has no "pan" field); nullopt when the description has neither.
    std::optional<std::vector<plat::Ref<BaseRule>>> cardNumberRules(const BrandEntry& brand) const override;
    void didCardRecognizedByScan(const plat::Ref<ScanData>& scan) override;
    void didTestCardFormSelected() override;
    void didTestCardSelected(const plat::Ref<TestCard>& card) override;

    // Types `number` into the card-number renderer as one edit replacing its text, then runs its
    // auto-validation; `brandNames`, when given, become its forced test-card brands.
    void generateFillForm(const std::string& number,
                          const std::optional<std::vector<std::string>>& brandNames = std::nullopt);

    // The card-number field used when the DNA's DEFAULT card has none: "pan", PAN, sensitive,
    // required, with min length 10, max length 19, non-empty and Luhn rules in this order.
    static plat::Ref<Field> defaultPanField();

protected:
    using PaymentFormGenerator::PaymentFormGenerator;

private:
    plat::Ref<Card> cardFor(const BrandEntry& brand) const;
    void applyScan(const ScanData& scan);
    bool isTestMode() const;
    void generatePaymentFormForTest(const TestCard& card);
};

}  // namespace vemo
