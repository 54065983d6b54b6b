#include "sdk/Engine/PaymentSelector/PaymentSelectorGenerator.h"

#include <memory>

namespace vemo {

PaymentSelectorGenerator::PaymentSelectorGenerator(plat::Ref<DNAProtocol> description) : dna(std::move(description)) {}

plat::Ref<plat::ui::ViewController> PaymentSelectorGenerator::generate() {
    paymentSelectorView = std::make_shared<PaymentSelectorViewController>(dna->categoryList(), dna->tokenList());
    paymentSelectorView->delegate = std::static_pointer_cast<PaymentSelectorGenerator>(shared_from_this());
    return paymentSelectorView;
}

void PaymentSelectorGenerator::didCategorySelectedInView(const plat::Ref<Category>& category) {
    if (auto receiver = delegate.lock()) receiver->didCategorySelected(category);
}

void PaymentSelectorGenerator::didPaymentCanceledInView() {
    if (auto receiver = delegate.lock()) receiver->didPaymentCanceled();
}

void PaymentSelectorGenerator::didTokenSelectedInView(const plat::Ref<Token>& token) {
    if (auto receiver = delegate.lock()) receiver->didTokenSelected(token);
}

}  // namespace vemo
