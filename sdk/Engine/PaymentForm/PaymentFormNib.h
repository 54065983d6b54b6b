#pragma once
// The nib "PaymentForm": the payment form screen's views, its sixteen outlets and its three
// actions. `registerPaymentFormNibs()` is listed in sdk/View/LibraryNibs.cpp (main thread).
//
// Hierarchy: view > viewMainContainer > { headerView { btnQuitPaymentView, lbShopName, lbOrderId,
// lbAmount }, testView { lbWorkMode, btnTestForm }, scrollView > contentView { cardContainerView,
// doRegisterContainerView, btnPay }, authView }. `nslyConstraintModeWork` is the test banner's
// height constraint; the scroll view starts at the banner's bottom. The banner is built in the
// production state (hidden, height 0, test-card button disabled); test mode alone changes it.
// Actions: exitFromPaymentView:, executePaymentAction:, selectTestCardFormAction:.

namespace vemo {

void registerPaymentFormNibs();

}  // namespace vemo
