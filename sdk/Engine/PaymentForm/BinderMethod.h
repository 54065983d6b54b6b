#pragma once
// The transformation a binder applies to a field value before it stores it in the payment data
// (the card number's strips its spaces). `DefaultBinderMethod` stores the value unchanged.
// Binder methods are held by their binder (`plat::Ref`); they keep no state of their own.
// Thread-safety: stateless; callable from any thread (binders themselves are main-queue only).

#include <string>

namespace vemo {

class BinderMethod {
public:
    virtual ~BinderMethod() = default;
    // The text stored in place of `value`.
    virtual std::string transform(const std::string& value) const = 0;
};

class DefaultBinderMethod : public BinderMethod {
public:
    std::string transform(const std::string& value) const override { return value; }
};

}  // namespace vemo
