#pragma once
// The values of one payment while the user enters them: DNA field name (and "brand", and
// "paymentMethodToken" for a saved card) to text. The form screen owns one; every binder of the form
// writes into that same object. Only `copy` makes an independent map.
// Thread-safety: no lock; its users change and read it on one thread at a time (the main queue).

#include "platform/foundation/Object.h"

#include <map>
#include <string>

namespace vemo {

class Payment : public plat::Object {
public:
    std::map<std::string, std::string> paymentInfoDict;

    // Holds exactly {"brand": "DEFAULT"}.
    Payment();

    std::string className() const override { return "Payment"; }

    // Removes every entry except "pan" and "brand" (neither is added when missing).
    void clearPaymentData();
    // A payment with exactly the same entries (no "brand" when this one has none).
    plat::Ref<Payment> copy() const;
    plat::Ref<plat::Object> clone() const override { return copy(); }
};

}  // namespace vemo
