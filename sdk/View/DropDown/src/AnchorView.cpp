/*
 * Resolves a weakly held view or bar-button item to the view a list is placed by. Each constructor
 * fills one reference and leaves the other empty.
 */
#include "sdk/View/DropDown/src/AnchorView.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/View.h"

namespace vemo {

AnchorView::AnchorView(const plat::Ref<plat::ui::View>& view) : view_(view) {}
AnchorView::AnchorView(const plat::Ref<plat::ui::BarButtonItem>& item) : item_(item) {}

plat::ui::View* AnchorView::plainView() const {
    if (auto view = view_.lock()) return view.get();
    // A living item may have no view yet, so isSet() can be true while this returns null.
    if (auto item = item_.lock()) return item->view();
    return nullptr;
}

bool AnchorView::isBarButtonItem() const { return !item_.expired(); }

bool AnchorView::isSet() const { return !view_.expired() || !item_.expired(); }

}  // namespace vemo
