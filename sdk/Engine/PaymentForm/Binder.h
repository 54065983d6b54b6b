#pragma once
// Writes one field's value, transformed by its binder method, into the payment data under the
// field's key, and reads it back. All binders of a form share the form screen's one `Payment`, so
// a value bound by any of them is seen at once by every other binder with the same key, by the
// generator and by the request builder.
//  - `bind` stores `binderMethod->transform(value)` under `key`, replacing any earlier value; the
//    empty string is stored as the empty string; the raw value is kept nowhere;
//  - `value` returns what is stored under `key`, untransformed, or "" when the key is absent;
//  - a binder never removes its key.
// Ownership: the binder keeps the `Payment` alive (strong) and owns its method. Created by the
// generators with the renderer that receives it; lives as long as that renderer.
// Thread-safety: main queue only; no lock.

#include "platform/foundation/Object.h"
#include "sdk/Engine/PaymentForm/BinderMethod.h"
#include "sdk/Model/Payment.h"

#include <memory>
#include <string>

namespace vemo {

class Binder : public plat::Object {
public:
    plat::Ref<Payment> data;
    std::string key;
    std::shared_ptr<BinderMethod> binderMethod;

    // A null method means a fresh `DefaultBinderMethod`; a null `data` means a new empty payment.
    Binder(plat::Ref<Payment> data, std::string key,
           std::shared_ptr<BinderMethod> binderMethod = std::make_shared<DefaultBinderMethod>());

    std::string className() const override { return "Binder"; }

    void bind(const std::string& value);
    std::string value() const;
};

}  // namespace vemo
