/*
 * Draws a row's selected and highlighted looks through one routine, drawSelection. setSelected,
 * setIsSelected and setIsHighlighted then hand the state to TableViewCell, while setHighlighted
 * only draws.
 */
#include "sdk/View/DropDown/src/DropDownCell.h"

#include "platform/ui/Label.h"

namespace vemo {

void DropDownCell::awakeFromNib() {
    TableViewCell::awakeFromNib();
    setBackgroundColor(plat::ui::Color::clear());
}

void DropDownCell::setIsSelected(bool selected) {
    drawSelection(selected, false);
    // The qualified call goes straight to the base class; an unqualified one would reach the
    // override here and draw a second time.
    TableViewCell::setSelected(selected, false);
}

void DropDownCell::setIsHighlighted(bool highlighted) {
    drawSelection(highlighted, false);
    TableViewCell::setHighlighted(highlighted, false);
}

void DropDownCell::setSelected(bool selected, bool animated) {
    drawSelection(selected, animated);
    TableViewCell::setSelected(selected, animated);
}

void DropDownCell::setHighlighted(bool highlighted, bool animated) { drawSelection(highlighted, animated); }

void DropDownCell::drawSelection(bool selected, bool animated) {
    // The update may be handed to the animation system, so it captures the cell weakly and does
    // nothing once the cell is gone.
    plat::Weak<plat::Object> weak = weak_from_this();
    auto update = [weak, selected] {
        auto self = std::dynamic_pointer_cast<DropDownCell>(weak.lock());
        if (!self || !self->selectedBackgroundColor_) return;
        if (selected) {
            self->setBackgroundColor(self->selectedBackgroundColor_);
            if (self->optionLabel_) self->optionLabel_->setTextColor(self->highlightTextColor_);
        } else {
            self->setBackgroundColor(plat::ui::Color::clear());
            if (self->optionLabel_) self->optionLabel_->setTextColor(self->normalTextColor_);
        }
    };
    if (animated)
        plat::ui::View::animate(kSelectionAnimationDuration, update);
    else
        update();
    // Set outside the update, so the traits change at once, even during an animation or when no
    // selection background is set. A highlighted row therefore also reports itself as selected.
    setAccessibilityTraits(selected ? plat::ui::kTraitSelected : plat::ui::kTraitNone);
}

}  // namespace vemo
