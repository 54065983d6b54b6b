#pragma once
// The test-card form's one report: the test card the user chose. Adopted by the card-form
// generator, which fills the payment form with it; the form holds it weakly. The call returns
// before the test-card form starts to dismiss itself. Main thread only.

#include "platform/foundation/Object.h"
#include "sdk/Model/TestCard/TestCard.h"

namespace vemo {

class TestCardFormDelegate {
public:
    virtual ~TestCardFormDelegate() = default;
    virtual void didTestCardSelected(const plat::Ref<TestCard>& card) = 0;
};

}  // namespace vemo
