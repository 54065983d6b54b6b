#pragma once
// Test support only (never part of the shipped library): the outlets of the security-code help,
// which the view keeps private (see CVVHelperView.h). Read-only: a test changes the view only
// through its operations. Null without the nib. Main thread only, as the view.

#include "sdk/View/CVVHelperView.h"

namespace vemo {

class CVVHelperViewTestAccess {
public:
    explicit CVVHelperViewTestAccess(const CVVHelperView& help) : help_(help) {}

    plat::Ref<plat::ui::View> containerView() const { return help_.containerView_.lock(); }
    plat::Ref<plat::ui::Label> lbHelpMessage() const { return help_.lbHelpMessage_.lock(); }
    plat::Ref<plat::ui::ImageView> imgHelpImage() const { return help_.imgHelpImage_.lock(); }
    plat::Ref<plat::ui::LayoutConstraint> nslcMessageHeight() const { return help_.nslcMessageHeight_.lock(); }
    plat::Ref<plat::ui::LayoutConstraint> nslcContainerViewHeigth() const {
        return help_.nslcContainerViewHeigth_.lock();
    }
    plat::Ref<plat::ui::LayoutConstraint> nslcImageViewHeigth() const { return help_.nslcImageViewHeigth_.lock(); }

private:
    const CVVHelperView& help_;
};

// `parts(*help).lbHelpMessage()` reads as the test means it.
inline CVVHelperViewTestAccess parts(const CVVHelperView& help) { return CVVHelperViewTestAccess(help); }

}  // namespace vemo
