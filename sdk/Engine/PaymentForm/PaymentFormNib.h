#pragma once
// The nib "PaymentForm": the payment form screen's views, its sixteen outlets and its three
// actions, wired typed: `PaymentFormNib::build` assigns the screen's outlet members and binds the
// actions to its member functions (it is the screen's friend). `registerPaymentFormNibs()` is listed
// in sdk/View/LibraryNibs.cpp. Main thread only.
//
// Hierarchy: view > viewMainContainer > { headerView { btnQuitPaymentView, lbShopName, lbOrderId,
// lbAmount }, testView { lbWorkMode, btnTestForm }, scrollView > contentView { cardContainerView,
// doRegisterContainerView, btnPay }, authView }. `nslyConstraintModeWork` is the test banner's
// height constraint; the scroll view starts at the banner's bottom. The banner is built in the
// production state (hidden, height 0, test-card button disabled); test mode alone changes it.
// Actions: exitFromPaymentView:, executePaymentAction:, selectTestCardFormAction:.

#include "platform/foundation/Object.h"

#include <vector>

namespace plat::ui {
class NibContext;
}

namespace vemo {

class PaymentFormViewController;

struct PaymentFormNib {
    static std::vector<plat::Ref<plat::Object>> build(plat::ui::NibContext& nib, PaymentFormViewController& form);
};

void registerPaymentFormNibs();

}  // namespace vemo
