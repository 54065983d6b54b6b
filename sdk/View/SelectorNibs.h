#pragma once
// The nibs of the small tiles, wired typed: the selector's "CategoryContentView" and
// "TokenContentView" and the test-card form's "BrandView". Each builder is handed the tile that
// loads it as its owner and assigns its outlet members (the builders are the tiles' friends); the
// first object is the content root. `registerSelectorNibs()` and `registerTestCardFormNibs()` are
// listed in sdk/View/LibraryNibs.cpp. Main thread only.

#include "platform/foundation/Object.h"

#include <vector>

namespace plat::ui {
class NibContext;
}

namespace vemo {

class BrandView;
class CategoryContentView;
class TokenContentView;

struct SelectorNibs {
    static std::vector<plat::Ref<plat::Object>> categoryContentView(plat::ui::NibContext& nib,
                                                                    CategoryContentView& tile);
    static std::vector<plat::Ref<plat::Object>> tokenContentView(plat::ui::NibContext& nib, TokenContentView& tile);
    static std::vector<plat::Ref<plat::Object>> brandView(plat::ui::NibContext& nib, BrandView& tile);
};

void registerSelectorNibs();
void registerTestCardFormNibs();

}  // namespace vemo
