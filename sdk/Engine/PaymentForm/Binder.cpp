/*
 * Stores a field's transformed value in the payment's dictionary under the binder's key and reads
 * it back from there, keeping no copy.
 */
#include "sdk/Engine/PaymentForm/Binder.h"

#include <utility>

namespace vemo {

Binder::Binder(plat::Ref<Payment> data_, std::string key_, std::shared_ptr<BinderMethod> binderMethod_)
    : data(data_ ? std::move(data_) : std::make_shared<Payment>()),
      key(std::move(key_)),
      binderMethod(binderMethod_ ? std::move(binderMethod_) : std::make_shared<DefaultBinderMethod>()) {}

void Binder::bind(const std::string& value) {
    // `data` is a public field, so it can have become null since construction.
    if (!data) data = std::make_shared<Payment>();
    data->paymentInfoDict[key] = binderMethod ? binderMethod->transform(value) : value;
}

std::string Binder::value() const {
    if (!data) return {};
    auto found = data->paymentInfoDict.find(key);
    return found == data->paymentInfoDict.end() ? std::string() : found->second;
}

}  // namespace vemo
