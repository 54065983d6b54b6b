#pragma once
// The nib "PaymentSelectorView": the payment-method selector screen's views, wired typed (its
// outlet members assigned, the cancel button bound to `exitFromCategoryView`). The areas' constant
// constraints (label position, area height, row container width and height) start at the values
// the screen's layout expects. `registerPaymentSelectorNibs()` is listed in sdk/View/LibraryNibs.cpp.
// Main thread only.

#include "platform/foundation/Object.h"

#include <vector>

namespace plat::ui {
class NibContext;
}

namespace vemo {

class PaymentSelectorViewController;

struct PaymentSelectorNib {
    static std::vector<plat::Ref<plat::Object>> build(plat::ui::NibContext& nib,
                                                      PaymentSelectorViewController& selector);
};

void registerPaymentSelectorNibs();

}  // namespace vemo
