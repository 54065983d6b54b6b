#pragma once
// Test support only (never part of the shipped library): the outlets of a brand tile, which
// the tile keeps private (see BrandView.h). Read-only: a test changes the tile only through
// its operations. Null without the nib. Main thread only, as the tile.

#include "sdk/View/BrandView.h"

namespace vemo {

class BrandViewTestAccess {
public:
    explicit BrandViewTestAccess(const BrandView& tile) : tile_(tile) {}

    plat::Ref<plat::ui::ImageView> imgBrand() const { return tile_.imgBrand_.lock(); }
    plat::Ref<plat::ui::Label> lbBrandName() const { return tile_.lbBrandName_.lock(); }
    plat::Ref<plat::ui::View> containerView() const { return tile_.containerView_.lock(); }

private:
    const BrandView& tile_;
};

// `parts(*tile).lbBrandName()` reads as the test means it.
inline BrandViewTestAccess parts(const BrandView& tile) { return BrandViewTestAccess(tile); }

}  // namespace vemo
