#pragma once
// The card number's binder method: stores the number without the spaces the display mask puts
// into it ("4111 1111 1111 1111" is stored as "4111111111111111"). Only U+0020 goes; a tab or a
// non-breaking space stays. Stateless; any thread.

#include "sdk/Engine/PaymentForm/BinderMethod.h"

namespace vemo {

class PANBinderMethod : public BinderMethod {
public:
    std::string transform(const std::string& value) const override;
};

}  // namespace vemo
