#pragma once
// Test support only (never part of the shipped library): the outlets of a saved-card tile, which
// the tile keeps private (see TokenContentView.h). Read-only: a test changes the tile only through
// its operations. Null without the nib. Main thread only, as the tile.

#include "sdk/View/TokenContentView.h"

namespace vemo {

class TokenContentViewTestAccess {
public:
    explicit TokenContentViewTestAccess(const TokenContentView& tile) : tile_(tile) {}

    plat::Ref<plat::ui::ImageView> imgBrand() const { return tile_.imgBrand_.lock(); }
    plat::Ref<plat::ui::Label> lbCardNumber() const { return tile_.lbCardNumber_.lock(); }
    plat::Ref<plat::ui::View> containerView() const { return tile_.containerView_.lock(); }

private:
    const TokenContentView& tile_;
};

// `parts(*tile).lbCardNumber()` reads as the test means it.
inline TokenContentViewTestAccess parts(const TokenContentView& tile) { return TokenContentViewTestAccess(tile); }

}  // namespace vemo
