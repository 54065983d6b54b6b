#pragma once
// What a drop-down list is anchored to: a view, or a bar-button item (whose plain view is the view
// its bar shows for it, none before a bar placed it). Held weakly: an anchor whose view or item is
// gone counts as no anchor. Value type; main thread only.

#include "platform/foundation/Object.h"

namespace plat::ui {
class View;
class BarButtonItem;
}  // namespace plat::ui

namespace vemo {

class AnchorView {
public:
    AnchorView() = default;
    AnchorView(const plat::Ref<plat::ui::View>& view);  // NOLINT: a view is an anchor
    AnchorView(const plat::Ref<plat::ui::BarButtonItem>& item);  // NOLINT: so is a bar-button item

    // The view whose frame places the list: the view itself, or the item's view; null when gone.
    plat::ui::View* plainView() const;
    // True while the anchor is a living bar-button item.
    bool isBarButtonItem() const;
    // True while the anchor (view or item) lives.
    bool isSet() const;

private:
    plat::Weak<plat::ui::View> view_;
    plat::Weak<plat::ui::BarButtonItem> item_;
};

}  // namespace vemo
