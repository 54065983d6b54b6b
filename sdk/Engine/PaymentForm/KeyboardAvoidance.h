#pragma once
// Keeps the field being edited clear of the on-screen keyboard on the payment form. The form's
// content view is pinned at its bottom to the lowest view shown below the fields (the pay button
// or the save-card box) by `pinContentBottom`, which records that view and its gap; while the
// keyboard is up the pin grows by the keyboard's height, and when the keyboard comes up the scroll
// view scrolls (animated) just far enough to show the edited field above it, with what is read
// with it: the renderer's view that holds it (its name above it, its error below it and, in a row,
// the error of the field beside it). The keyboard going
// down gives the pin its plain gap back (animated) and forgets the edited field.
//
// Ownership: owned by the form screen; holds the scroll view, the content view, the screen's root
// view and the view pinned to weakly or as the screen's views live, and the edited field strongly
// until the keyboard goes down. Threads: main thread only (keyboard notifications come there).

#include "platform/dispatch/Notification.h"
#include "platform/foundation/Object.h"
#include "platform/ui/Geometry.h"

#include <memory>
#include <optional>

namespace plat::ui {
class ConstraintHandle;
class ErrorTextField;
class ScrollView;
class View;
}  // namespace plat::ui

namespace vemo {

class KeyboardAvoidance final : public std::enable_shared_from_this<KeyboardAvoidance> {
public:
    // The views it works on: the form's scroll view, the content view inside it and the root view.
    void attach(const plat::Ref<plat::ui::ScrollView>& scrollView, const plat::Ref<plat::ui::View>& contentView,
                const plat::Ref<plat::ui::View>& rootView);

    // Replaces the content's bottom pin: contentView.bottom = below.bottom + offset + extra, and
    // records `below` and `offset` (the gap without the keyboard) for the keyboard handlers.
    void pinContentBottom(const plat::Ref<plat::ui::View>& below, double offset, double extra);
    // The keyboard's height while it is up, else 0.
    double keyboardHeight() const { return keyboardSize_ ? keyboardSize_->size.height : 0; }

    // The field being edited (the form's focus notifications tell it); null: none.
    void setActiveField(plat::Ref<plat::ui::ErrorTextField> field) { activeField_ = std::move(field); }
    void keyboardDidShow(const plat::Notification& notification);
    void keyboardDidHide(const plat::Notification& notification);
    // Drops the edited field and the view pinned to (the form is over).
    void release();

    const plat::Ref<plat::ui::ErrorTextField>& activeField() const { return activeField_; }
    const std::optional<plat::ui::Rect>& keyboardSize() const { return keyboardSize_; }
    const std::optional<plat::ui::Point>& lastOffset() const { return lastOffset_; }
    const std::optional<double>& relativeViewOffset() const { return relativeViewOffset_; }
    const plat::Ref<plat::ui::ConstraintHandle>& contentBottomPin() const { return contentViewBottomConstraint_; }

private:
    plat::Weak<plat::ui::ScrollView> scrollView_;
    plat::Weak<plat::ui::View> contentView_;
    plat::Weak<plat::ui::View> rootView_;
    plat::Ref<plat::ui::ErrorTextField> activeField_;
    std::optional<plat::ui::Point> lastOffset_;
    plat::Ref<plat::ui::View> relativeView_;
    std::optional<double> relativeViewOffset_;
    std::optional<plat::ui::Rect> keyboardSize_;
    plat::Ref<plat::ui::ConstraintHandle> contentViewBottomConstraint_;
};

}  // namespace vemo
