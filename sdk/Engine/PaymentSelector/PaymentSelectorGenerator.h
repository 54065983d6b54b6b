#pragma once
// Builds the payment-method selector screen for one payment description and relays the user's
// choice on it, unchanged, to its delegate (the engine handler). It does no layout and no payment
// logic: the engine handler presents the screen, dismisses it on a choice, and the screen dismisses
// itself after a confirmed cancellation.
// Ownership: the engine handler holds the generator; the generator holds the last screen it built;
// the screen holds the generator weakly, the generator its delegate weakly. A choice arriving after
// the delegate is gone is dropped. Create with std::make_shared. Main thread only: every
// operation checks it (VEMO_MAIN_THREAD).

#include "platform/foundation/Object.h"
#include "sdk/Engine/Core/GeneratorProtocol.h"
#include "sdk/Engine/PaymentSelector/PaymentSelectorDelegate.h"
#include "sdk/Engine/PaymentSelector/PaymentSelectorViewController.h"
#include "sdk/Engine/PaymentSelector/PaymentSelectorViewDelegate.h"
#include "sdk/Model/DNA/DNAProtocol.h"

namespace vemo {

class PaymentSelectorGenerator : public plat::Object, public GeneratorProtocol, public PaymentSelectorViewDelegate {
public:
    explicit PaymentSelectorGenerator(plat::Ref<DNAProtocol> dna);
    std::string className() const override { return "PaymentSelectorGenerator"; }

    // A new selector screen for the description's categories and saved cards, kept in
    // `paymentSelectorView()` (replacing the one kept before), with this generator as its delegate.
    // Not loaded, not presented, presentation style left as it is.
    plat::Ref<plat::ui::ViewController> generate() override;

    void didCategorySelectedInView(const plat::Ref<Category>& category) override;
    void didPaymentCanceledInView() override;
    void didTokenSelectedInView(const plat::Ref<Token>& token) override;

    void setDelegate(plat::Weak<PaymentSelectorDelegate> delegate);
    // The screen built last, null before the first `generate()`.
    const plat::Ref<PaymentSelectorViewController>& paymentSelectorView() const { return paymentSelectorView_; }

private:
    plat::Ref<PaymentSelectorViewController> paymentSelectorView_;
    plat::Weak<PaymentSelectorDelegate> delegate_;
    plat::Ref<DNAProtocol> dna_;
};

}  // namespace vemo
