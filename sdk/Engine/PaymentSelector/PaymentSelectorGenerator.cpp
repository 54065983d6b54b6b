#include "sdk/Engine/PaymentSelector/PaymentSelectorGenerator.h"

#include <memory>

namespace vemo {

PaymentSelectorGenerator::PaymentSelectorGenerator(plat::Ref<DNAProtocol> description) : dna_(std::move(description)) {}

plat::Ref<plat::ui::ViewController> PaymentSelectorGenerator::generate() {
    paymentSelectorView_ = std::make_shared<PaymentSelectorViewController>(dna_->categoryList(), dna_->tokenList());
    paymentSelectorView_->setDelegate(std::static_pointer_cast<PaymentSelectorGenerator>(shared_from_this()));
    return paymentSelectorView_;
}

void PaymentSelectorGenerator::didCategorySelectedInView(const plat::Ref<Category>& category) {
    if (auto receiver = delegate_.lock()) receiver->didCategorySelected(category);
}

void PaymentSelectorGenerator::didPaymentCanceledInView() {
    if (auto receiver = delegate_.lock()) receiver->didPaymentCanceled();
}

void PaymentSelectorGenerator::didTokenSelectedInView(const plat::Ref<Token>& token) {
    if (auto receiver = delegate_.lock()) receiver->didTokenSelected(token);
}

}  // namespace vemo
