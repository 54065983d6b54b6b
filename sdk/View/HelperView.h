#pragma once
// The help dialog of the payment form (the brand-choice help and the security-code help): a
// full-screen overlay that dims the screen and shows, in a bordered box from the nib "HelperView",
// the caller's content view and a close button. It presents itself with the `Modal` defaults.
//
//  - `HelperView::make(content)`: builds the dialog (screen-sized) around the content and starts
//    observing device-orientation changes; the caller sets an identifier and calls
//    `show(true)`, keeping no reference: the host view holds the dialog while it is shown.
//  - Closing (close button or any orientation change): the helper delegate's `didHelperClosed()` first,
//    then the animated dismissal. A dialog closes once: a second tap or a rotation during the
//    closing animation tells the delegate nothing more and starts no second dismissal.
//  - Layout: the content is pinned 20 points inside the nib's content area (top, absolute left and
//    right); the content area ends at the content's bottom, the box 50 points lower; the box's top
//    is half the screen height minus half the box height the nib gave it, computed when it opens.
//  - Size changes: while in a window the dialog covers the view it is shown over (its edges pinned
//    to it), and when a solver gives it another size (a window resized without turning) its dim
//    background and the nib's view take that size and the box's top is computed again from its
//    height, so the box keeps the insets it opens with at that size.
// The nib (SharedViewNibs) gives a view as first object, assigns `view`, `containerView`,
// `btnClose`, `nslcContainerViewHeigth` and `contentView`, and binds the close button to
// `closeHelperView` (action name "closeHelperView").
// A missing nib leaves a dialog without box (nothing to tap; it still closes on rotation).
// `view` is held strongly, the other outlets and the delegate weakly. Main thread only.

#include "platform/ui/View.h"
#include "sdk/View/Modal.h"

#include <string>
#include <utility>
#include <vector>

namespace plat::ui {
class Button;
class ConstraintHandle;
class LayoutConstraint;
}  // namespace plat::ui

namespace vemo {

class HelperDelegate {
public:
    virtual ~HelperDelegate() = default;
    virtual void didHelperClosed() = 0;
};

class HelperView : public plat::ui::View, public Modal {
public:
    static constexpr const char* kContentXibName = "HelperView";

    explicit HelperView(plat::ui::Rect frame);
    ~HelperView() override;
    // The dialog around `content`, screen-sized, observing orientation changes.
    static plat::Ref<HelperView> make(const plat::Ref<plat::ui::View>& content);
    std::string className() const override { return "HelperView"; }

    // Told when the dialog closes (weak).
    void setHelperDelegate(plat::Weak<HelperDelegate> delegate) { helperDelegate_ = std::move(delegate); }

    void initialize(const plat::Ref<plat::ui::View>& content);
    void closeHelperView();
    bool isClosing() const { return closing_; }

    void didMoveToWindow() override;
    void layoutSubviews() override;

    // Modal
    void show(bool animated) override { showOverlay(*this, *this, animated); }
    void dismiss(bool animated) override { dismissOverlay(*this, *this, animated); }
    plat::Ref<plat::ui::View> backgroundView() const override { return backgroundView_; }
    plat::Ref<plat::ui::View> dialogView() const override { return dialogView_; }
    void setDialogView(plat::Ref<plat::ui::View> view) override { dialogView_ = std::move(view); }

    // Outlets (for tests and the nib).
    plat::ui::View* containerView() const { return containerView_.lock().get(); }
    plat::ui::View* contentView() const { return contentView_.lock().get(); }
    plat::ui::Button* btnClose() const;

private:
    friend struct SharedViewNibs;  // assigns the outlets and binds the close button

    plat::Weak<HelperDelegate> helperDelegate_;
    plat::Ref<plat::ui::View> view_;
    plat::Weak<plat::ui::View> containerView_;
    plat::Weak<plat::ui::Button> btnClose_;
    plat::Weak<plat::ui::LayoutConstraint> nslcContainerViewHeigth_;
    plat::Weak<plat::ui::View> contentView_;
    plat::Ref<plat::ui::View> backgroundView_;
    plat::Ref<plat::ui::View> dialogView_;
    // The box's top and the box height the nib gave it, from which the top is computed.
    plat::Weak<plat::ui::LayoutConstraint> boxTop_;
    double nibBoxHeight_ = 0;
    // The box's top in a dialog `height` tall: the box centred as the nib sized it.
    double boxTop(double height) const { return height * 0.5 - nibBoxHeight_ * 0.5; }
    // The edges pinned to the view the dialog covers.
    plat::Weak<plat::ui::View> pinnedTo_;
    std::vector<plat::Ref<plat::ui::ConstraintHandle>> pins_;
    bool closing_ = false;
};

}  // namespace vemo
