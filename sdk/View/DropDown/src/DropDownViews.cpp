/*
 * Builds a hierarchy of background, container and table, and moves it by writing constraint
 * constants and frames together. install has to run before place, because place writes through
 * constraint pointers that install creates. The container carries the shadow and the table does
 * the clipping, so corner settings go to both layers. The arrow is created on demand and sits
 * above the container's top edge.
 */
#include "sdk/View/DropDown/src/DropDownViews.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "sdk/View/DropDown/helpers/DPDUIViewExtension.h"

namespace vemo {

using plat::ui::Attribute;
using plat::ui::LayoutConstraint;
using plat::ui::Rect;
using plat::ui::Relation;

DropDownViews::DropDownViews()
    : background_(plat::ui::View::make()), container_(plat::ui::View::make()), table_(plat::ui::TableView::make()) {}

void DropDownViews::install(plat::ui::View& list) {
    list.setTranslatesAutoresizingMaskIntoConstraints(false);
    // Added before the container, so it lies beneath it and does not cover the rows.
    list.addSubview(background_);
    background_->setTranslatesAutoresizingMaskIntoConstraints(false);
    addUniversalConstraints(list, "|[dismissableView]|", {{"dismissableView", background_}});
    list.addSubview(container_);
    container_->setTranslatesAutoresizingMaskIntoConstraints(false);
    auto me = list.weak_from_this();
    // isInstalled tests this pointer, so the assignment is also what marks the hierarchy as built.
    xConstraint_ =
        LayoutConstraint::make(container_, Attribute::leading, Relation::equal, me, Attribute::leading, 1, 0);
    yConstraint_ = LayoutConstraint::make(container_, Attribute::top, Relation::equal, me, Attribute::top, 1, 0);
    list.addConstraints({xConstraint_, yConstraint_});
    widthConstraint_ =
        LayoutConstraint::make(container_, Attribute::width, Relation::equal, {}, Attribute::notAnAttribute, 1, 0);
    heightConstraint_ =
        LayoutConstraint::make(container_, Attribute::height, Relation::equal, {}, Attribute::notAnAttribute, 1, 0);
    container_->addConstraints({widthConstraint_, heightConstraint_});
    container_->addSubview(table_);
    table_->setTranslatesAutoresizingMaskIntoConstraints(false);
    addUniversalConstraints(*container_, "|[tableView]|", {{"tableView", table_}});
}

void DropDownViews::style(const DropDownLook& look) {
    auto& layer = container_->layer();
    // A shadow is drawn outside the bounds, so masking here would cut it off. The table clips its
    // own rows to the rounded corners instead.
    layer.masksToBounds = false;
    layer.cornerRadius = look.cornerRadius;
    layer.shadowOffset = look.shadowOffset;
    layer.shadowOpacity = look.shadowOpacity;
    layer.shadowRadius = look.shadowRadius;
    table_->setBackgroundColor(look.tableViewBackgroundColor);
    table_->setSeparatorColor(look.separatorColor);
    table_->layer().cornerRadius = look.cornerRadius;
    table_->setClipsToBounds(true);
}

void DropDownViews::place(const DropDownLayout& layout, Rect listBounds) {
    xConstraint_->constant = layout.x;
    yConstraint_->constant = layout.y;
    widthConstraint_->constant = layout.width;
    heightConstraint_->constant = layout.visibleHeight;
    table_->setScrollEnabled(layout.offscreenHeight > 0);
    background_->setFrame(listBounds);
    // A frame is only well defined under the identity transform, so the transform is lifted while
    // the frame is set and then put back. During an opening it is the starting transform of the
    // animation.
    const plat::ui::AffineTransform transform = container_->transform();
    container_->setTransform({});
    container_->setFrame({layout.x, layout.y, layout.width, layout.visibleHeight});
    container_->setTransform(transform);
    const Rect tableFrame{0, 0, layout.width, layout.visibleHeight};
    // Comparing first avoids a reload at every constraint pass that leaves the size alone.
    if (table_->frame() != tableFrame) {
        table_->setFrame(tableFrame);
        table_->reloadData();
    }
}

void DropDownViews::setCornerRadius(plat::ui::CGFloat radius) {
    container_->layer().cornerRadius = radius;
    table_->layer().cornerRadius = radius;
}

void DropDownViews::setMaskedCorners(unsigned corners) {
    container_->layer().maskedCorners = corners;
    table_->layer().maskedCorners = corners;
}

plat::ui::ImageView& DropDownViews::makeArrow() {
    if (!arrow_) {
        // An upward triangle (20 × 10, tip at the top centre) drawn as a template image.
        auto image = plat::ui::Image::make({20, 10}, plat::ui::RenderingMode::alwaysTemplate);
        arrow_ = plat::ui::ImageView::make({0, -10, 15, 10});
        arrow_->setImage(image);
    }
    return *arrow_;
}

void DropDownViews::placeArrow(std::optional<plat::ui::CGFloat> x, plat::ui::Color tint) {
    if (!x) {
        if (arrow_) arrow_->removeFromSuperview();
        return;
    }
    auto& view = makeArrow();
    container_->addSubview(view.ref());
    view.setTintColor(tint);
    // Only x changes. The y of -10 and height of 10 from makeArrow put the arrow's bottom at -10 +
    // 10 = 0, the container's top edge.
    Rect frame = view.frame();
    frame.origin.x = *x;
    view.setFrame(frame);
}

void DropDownViews::updateShadowPath(plat::ui::CGFloat cornerRadius) {
    // The path is a snapshot of the current bounds, so it has to be set again after a layout that
    // resizes the container.
    container_->layer().shadowPath = plat::ui::RoundedRect{container_->bounds(), cornerRadius};
}

}  // namespace vemo
