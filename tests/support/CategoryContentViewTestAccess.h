#pragma once
// Test support only (never part of the shipped library): the outlets of a category tile, which
// the tile keeps private (see CategoryContentView.h). Read-only: a test changes the tile only through
// its operations. Null without the nib. Main thread only, as the tile.

#include "sdk/View/CategoryContentView.h"

namespace vemo {

class CategoryContentViewTestAccess {
public:
    explicit CategoryContentViewTestAccess(const CategoryContentView& tile) : tile_(tile) {}

    plat::Ref<plat::ui::ImageView> imgCategoryLogo() const { return tile_.imgCategoryLogo_.lock(); }
    plat::Ref<plat::ui::Label> lbCategoryName() const { return tile_.lbCategoryName_.lock(); }
    plat::Ref<plat::ui::View> containerView() const { return tile_.containerView_.lock(); }

private:
    const CategoryContentView& tile_;
};

// `parts(*tile).lbCategoryName()` reads as the test means it.
inline CategoryContentViewTestAccess parts(const CategoryContentView& tile) {
    return CategoryContentViewTestAccess(tile);
}

}  // namespace vemo
