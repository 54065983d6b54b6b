#pragma once
// The nibs of the payment-method selector and the test-card form, registered in the UI stand-in's
// nib registry under their names: "PaymentSelectorView", "CategoryContentView", "TokenContentView",
// "TestCardForm" and "BrandView". Registering again replaces the builders. Main thread only.

namespace vemo {

void registerSelectorNibs();
void registerTestCardFormNibs();

}  // namespace vemo
