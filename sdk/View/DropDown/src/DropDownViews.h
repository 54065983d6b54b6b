#pragma once
// The views of one drop-down list and the constraints that place them: the background that covers
// the list (and so the window) and takes the dismissing taps, the rounded, shadowed container at the
// placement's frame, the table filling the container, and the arrow indicator over the container's
// top edge (an upward triangle, made when first needed).
//
// The list (DropDownZQ) owns one DropDownViews: it builds the hierarchy into itself on its first
// constraint pass (`install`), shows its look on them (`style` and the single-property operations)
// and moves them to each new placement (`place`). Nothing here decides a placement
// (DropDownPlacement does) or holds the list's state.
// Ownership: owns its views and constraints; the hierarchy holds them too once installed.
// Main thread only.

#include "platform/foundation/Object.h"
#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "sdk/View/DropDown/src/DropDownLook.h"
#include "sdk/View/DropDown/src/DropDownPlacement.h"

#include <optional>

namespace plat::ui {
class ImageView;
class LayoutConstraint;
class TableView;
class View;
}  // namespace plat::ui

namespace vemo {

class DropDownViews {
public:
    DropDownViews();

    plat::ui::View& background() const { return *background_; }
    plat::ui::View& container() const { return *container_; }
    plat::ui::TableView& table() const { return *table_; }
    const plat::Ref<plat::ui::TableView>& sharedTable() const { return table_; }
    // Null until first needed.
    plat::ui::ImageView* arrow() const { return arrow_.get(); }
    // Null until installed.
    plat::ui::LayoutConstraint* xConstraint() const { return xConstraint_.get(); }
    plat::ui::LayoutConstraint* yConstraint() const { return yConstraint_.get(); }
    plat::ui::LayoutConstraint* widthConstraint() const { return widthConstraint_.get(); }
    plat::ui::LayoutConstraint* heightConstraint() const { return heightConstraint_.get(); }

    bool isInstalled() const { return xConstraint_ != nullptr; }
    // Adds the background (filling `list`) and the container (placed by four constraints) to
    // `list`, and the table (filling the container) to the container.
    void install(plat::ui::View& list);
    // The container's layer (corners, shadow) and the table's colours and corners from `look`.
    void style(const DropDownLook& look);
    // The constraints' constants and the frames at `layout` in a list of `listBounds` (no solver runs
    // for them); the container keeps its transform. The table scrolls when rows are off screen and is
    // reloaded when its frame changes.
    void place(const DropDownLayout& layout, plat::ui::Rect listBounds);
    // Corner radius and masked corners of both the container and the table.
    void setCornerRadius(plat::ui::CGFloat radius);
    void setMaskedCorners(unsigned corners);
    // The arrow at `x` in the container, tinted `tint`; no `x` takes it away.
    void placeArrow(std::optional<plat::ui::CGFloat> x, plat::ui::Color tint);
    // The shadow follows the container's rounded bounds.
    void updateShadowPath(plat::ui::CGFloat cornerRadius);

private:
    plat::ui::ImageView& makeArrow();

    plat::Ref<plat::ui::View> background_;
    plat::Ref<plat::ui::View> container_;
    plat::Ref<plat::ui::TableView> table_;
    plat::Ref<plat::ui::ImageView> arrow_;
    plat::Ref<plat::ui::LayoutConstraint> xConstraint_, yConstraint_, widthConstraint_, heightConstraint_;
};

}  // namespace vemo
