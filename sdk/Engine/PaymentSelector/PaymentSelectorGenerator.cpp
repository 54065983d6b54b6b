/*
 * Connects the selector screen with whoever handles the choice. generate builds the screen and
 * makes this object its delegate; the screen's callbacks then arrive here and are passed on to the
 * delegate set through setDelegate.
 */
#include "sdk/Engine/PaymentSelector/PaymentSelectorGenerator.h"

#include <memory>

#include "sdk/Util/MainThreadCheck.h"

namespace vemo {

PaymentSelectorGenerator::PaymentSelectorGenerator(plat::Ref<DNAProtocol> description) : dna_(std::move(description)) {}

plat::Ref<plat::ui::ViewController> PaymentSelectorGenerator::generate() {
    VEMO_MAIN_THREAD();
    paymentSelectorView_ = std::make_shared<PaymentSelectorViewController>(dna_->categoryList(), dna_->tokenList());
    // shared_from_this needs the generator to be owned by a shared pointer already.
    paymentSelectorView_->setDelegate(std::static_pointer_cast<PaymentSelectorGenerator>(shared_from_this()));
    return paymentSelectorView_;
}

void PaymentSelectorGenerator::setDelegate(plat::Weak<PaymentSelectorDelegate> delegate) {
    VEMO_MAIN_THREAD();
    delegate_ = std::move(delegate);
}

void PaymentSelectorGenerator::didCategorySelectedInView(const plat::Ref<Category>& category) {
    VEMO_MAIN_THREAD();
    // Looked up at each choice, so a delegate set after generate still receives it; the lock keeps
    // it alive during the call.
    if (auto receiver = delegate_.lock()) receiver->didCategorySelected(category);
}

void PaymentSelectorGenerator::didPaymentCanceledInView() {
    VEMO_MAIN_THREAD();
    if (auto receiver = delegate_.lock()) receiver->didPaymentCanceled();
}

void PaymentSelectorGenerator::didTokenSelectedInView(const plat::Ref<Token>& token) {
    VEMO_MAIN_THREAD();
    if (auto receiver = delegate_.lock()) receiver->didTokenSelected(token);
}

}  // namespace vemo
