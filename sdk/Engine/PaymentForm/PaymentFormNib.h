#pragma once
// The nib "PaymentForm": the payment form screen's views, its sixteen outlets and its three
// actions. Registered once in the nib registry (idempotent; any thread may call it before the
// screen loads its view, the builder itself runs on the main thread).
//
// Hierarchy: view > viewMainContainer > { headerView { btnQuitPaymentView, lbShopName, lbOrderId,
// lbAmount }, testView { lbWorkMode }, scrollView > contentView { cardContainerView,
// doRegisterContainerView, btnPay }, btnTestForm, authView }. `nslyConstraintModeWork` is the test
// banner's height constraint. Actions: exitFromPaymentView:, executePaymentAction:,
// selectTestCardFormAction:.

namespace vemo {

void registerPaymentFormNib();

}  // namespace vemo
