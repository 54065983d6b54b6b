#pragma once
// The user's choice on the payment-method selector, as the engine handler receives it: a category,
// a saved card, or the confirmed cancellation. Adopted by EngineHandler; the selector generator
// holds it weakly. Main thread only.

#include "platform/foundation/Object.h"
#include "sdk/Model/DNA/Category.h"
#include "sdk/Model/DNA/Token.h"

namespace vemo {

class PaymentSelectorDelegate {
public:
    virtual ~PaymentSelectorDelegate() = default;
    virtual void didCategorySelected(const plat::Ref<Category>& category) = 0;
    virtual void didPaymentCanceled() = 0;
    virtual void didTokenSelected(const plat::Ref<Token>& token) = 0;
};

}  // namespace vemo
