#pragma once
// The nib "PaymentForm": the payment form screen's views, its sixteen outlets and its three
// actions. `registerPaymentFormNibs()` is listed in sdk/View/LibraryNibs.cpp (main thread).
//
// Hierarchy: view > viewMainContainer > { headerView { btnQuitPaymentView, lbShopName, lbOrderId,
// lbAmount }, testView { lbWorkMode }, scrollView > contentView { cardContainerView,
// doRegisterContainerView, btnPay }, btnTestForm, authView }. `nslyConstraintModeWork` is the test
// banner's height constraint. Actions: exitFromPaymentView:, executePaymentAction:,
// selectTestCardFormAction:.

namespace vemo {

void registerPaymentFormNibs();

}  // namespace vemo
