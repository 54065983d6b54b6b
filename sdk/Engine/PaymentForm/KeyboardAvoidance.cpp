/*
 * Moves the payment form out of the keyboard's way by changing two things: the content's bottom
 * pin and the scroll offset. The views are attached first, then a pin is set, which also records
 * the view and gap that both keyboard handlers build on. Without that record, or without an edited
 * field when the keyboard comes up, the handlers leave the pin alone.
 */
#include "sdk/Engine/PaymentForm/KeyboardAvoidance.h"

#include "platform/foundation/Any.h"
#include "platform/ui/ErrorTextField.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

namespace vemo {

using plat::Ref;
using plat::Weak;
namespace ui = plat::ui;

void KeyboardAvoidance::attach(const Ref<ui::ScrollView>& scrollView, const Ref<ui::View>& contentView,
                               const Ref<ui::View>& rootView) {
    scrollView_ = scrollView;
    contentView_ = contentView;
    rootView_ = rootView;
}

void KeyboardAvoidance::pinContentBottom(const Ref<ui::View>& below, double offset, double extra) {
    auto content = contentView_.lock();
    if (!content || !below) return;
    // The old pin goes before the new one is made; two active equalities on the same bottom edge
    // would contradict each other.
    if (contentViewBottomConstraint_) contentViewBottomConstraint_->deactivate();
    contentViewBottomConstraint_ = ui::Layout::make(*content, [&](ui::Maker& make) {
        make.bottom().equalTo(*below, ui::Attribute::bottom).offset(offset + extra);
    })[0];
    relativeView_ = below;
    relativeViewOffset_ = offset;
}

void KeyboardAvoidance::keyboardDidShow(const plat::Notification& notification) {
    if (!activeField_) return;
    auto scroll = scrollView_.lock();
    auto content = contentView_.lock();
    const Ref<ui::View> root = rootView_.lock();
    if (!scroll || !content || !root) return;
    lastOffset_ = scroll->contentOffset();
    const plat::Any* value = notification.value(ui::kKeyboardFrameEndUserInfoKey);
    std::optional<ui::Rect> frame = value ? value->as<ui::Rect>() : std::nullopt;
    if (!frame || !relativeView_ || !relativeViewOffset_) return;
    keyboardSize_ = frame;
    // Passing the stored gap back leaves the record unchanged, so the keyboard's height never
    // becomes part of the plain gap.
    pinContentBottom(relativeView_, *relativeViewOffset_, frame->size.height);
    // What is read with the field stays above the keyboard too: the renderer's view that holds it
    // (the field's name floating above it, its error below it, and in a row the error beside it).
    const ui::View* shown = activeField_->superview() ? activeField_->superview() : activeField_.get();
    const ui::View* parent = shown->superview();
    const ui::Rect field = parent ? parent->convert(shown->frame(), root.get()) : shown->frame();
    // In a root view 800 high, a view at y 600 with height 50 leaves 150 below it; a keyboard of
    // 300 then overlaps by 150, and the content scrolls 150 further than before.
    const double distance = root->frame().size.height - field.origin.y - field.size.height;
    const double overlap = frame->size.height - distance;
    if (overlap > 0) {
        const ui::Point target{0, lastOffset_->y + overlap};
        Weak<ui::ScrollView> weakScroll = scroll;
        ui::View::animate(0.3, [weakScroll, target] {
            if (auto s = weakScroll.lock()) s->setContentOffset(target);
        });
    }
}

void KeyboardAvoidance::keyboardDidHide(const plat::Notification&) {
    // An offset is stored only when the keyboard came up for an edited field, so a stray hide
    // notification ends here.
    if (!relativeView_ || !lastOffset_ || !relativeViewOffset_) return;
    keyboardSize_.reset();
    Weak<KeyboardAvoidance> weak = weak_from_this();
    ui::View::animate(0.3, [weak] {
        auto self = weak.lock();
        if (!self || !self->relativeView_ || !self->relativeViewOffset_) return;
        self->pinContentBottom(self->relativeView_, *self->relativeViewOffset_, 0);
    });
    lastOffset_.reset();
    activeField_ = nullptr;
}

void KeyboardAvoidance::release() {
    activeField_ = nullptr;
    relativeView_ = nullptr;
}

}  // namespace vemo
