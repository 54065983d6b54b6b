#pragma once
// What the payment-method selector screen reports: a category or saved-card tile tapped, or the
// cancellation confirmed. The objects handed over are the very ones of the screen's lists.
// Adopted by PaymentSelectorGenerator; the screen holds it weakly. Main thread only.

#include "platform/foundation/Object.h"
#include "sdk/Model/DNA/Category.h"
#include "sdk/Model/DNA/Token.h"

namespace vemo {

class PaymentSelectorViewDelegate {
public:
    virtual ~PaymentSelectorViewDelegate() = default;
    virtual void didCategorySelectedInView(const plat::Ref<Category>& category) = 0;
    virtual void didPaymentCanceledInView() = 0;
    virtual void didTokenSelectedInView(const plat::Ref<Token>& token) = 0;
};

}  // namespace vemo
