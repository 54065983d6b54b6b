#pragma once
// Test support only (never part of the shipped library): reads the selector screen's lists, device
// orientation and outlets, which the screen keeps private (see PaymentSelectorViewController.h).
// Read-only: a test changes the screen only as a person or its generator would.
// Main thread only, as the screen.

#include <vector>

#include "sdk/Engine/PaymentSelector/PaymentSelectorViewController.h"

namespace vemo {

class PaymentSelectorTestAccess {
public:
    explicit PaymentSelectorTestAccess(const PaymentSelectorViewController& screen) : screen_(screen) {}

    // Emptied by viewWillDisappear.
    const std::vector<plat::Ref<Category>>& categoryList() const { return screen_.categoryList_; }
    const std::vector<plat::Ref<Token>>& tokenList() const { return screen_.tokenList_; }
    plat::ui::DeviceOrientation lastDeviceOrientation() const { return screen_.lastDeviceOrientation_; }

    // Outlets: null until the view is loaded (or once taken out of the hierarchy).
    plat::Ref<plat::ui::View> containerView() const { return screen_.containerView_.lock(); }
    plat::Ref<plat::ui::Button> btnCancelPaymentSelector() const { return screen_.btnCancelPaymentSelector_.lock(); }
    plat::Ref<plat::ui::View> categoryView() const { return screen_.categoryView_.lock(); }
    plat::Ref<plat::ui::Label> lbOthersPaymentModes() const { return screen_.lbOthersPaymentModes_.lock(); }
    plat::Ref<plat::ui::LayoutConstraint> nslcLabelPosition() const { return screen_.nslcLabelPosition_.lock(); }
    plat::Ref<plat::ui::LayoutConstraint> nslcCategoryViewHeigth() const {
        return screen_.nslcCategoryViewHeigth_.lock();
    }
    plat::Ref<plat::ui::StackView> categoryContainerView() const { return screen_.categoryContainerView_.lock(); }
    plat::Ref<plat::ui::LayoutConstraint> nslcCategoryContainerWidth() const {
        return screen_.nslcCategoryContainerWidth_.lock();
    }
    plat::Ref<plat::ui::LayoutConstraint> nslcCategoryContainerHeigth() const {
        return screen_.nslcCategoryContainerHeigth_.lock();
    }
    plat::Ref<plat::ui::View> tokenView() const { return screen_.tokenView_.lock(); }
    plat::Ref<plat::ui::Label> lbPaymentModes() const { return screen_.lbPaymentModes_.lock(); }
    plat::Ref<plat::ui::LayoutConstraint> nslcTokenLabelPosition() const {
        return screen_.nslcTokenLabelPosition_.lock();
    }
    plat::Ref<plat::ui::LayoutConstraint> nslcTokenViewHeigth() const { return screen_.nslcTokenViewHeigth_.lock(); }
    plat::Ref<plat::ui::StackView> tokenContainerView() const { return screen_.tokenContainerView_.lock(); }
    plat::Ref<plat::ui::LayoutConstraint> nslcTokenContainerWidth() const {
        return screen_.nslcTokenContainerWidth_.lock();
    }
    plat::Ref<plat::ui::LayoutConstraint> nslcTokenContainerHeigth() const {
        return screen_.nslcTokenContainerHeigth_.lock();
    }

private:
    const PaymentSelectorViewController& screen_;
};

// `parts(screen).tokenView()` reads as the test means it.
inline PaymentSelectorTestAccess parts(const PaymentSelectorViewController& screen) {
    return PaymentSelectorTestAccess(screen);
}

}  // namespace vemo
