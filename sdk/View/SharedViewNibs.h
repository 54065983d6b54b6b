#pragma once
// The shared views' nibs, "HelperView", "LoadingView" and "MessageView", wired typed: each builder
// is handed the view that loads it as its owner and assigns its outlet members (the builders are
// the views' friends); the helper's close button is bound to `closeHelperView`. The first object
// is the content root. `registerSharedViewNibs()` is listed in sdk/View/LibraryNibs.cpp. Main
// thread only.

#include "platform/foundation/Object.h"

#include <vector>

namespace plat::ui {
class NibContext;
}

namespace vemo {

class HelperView;
class LoadingView;
class TextBoxView;

struct SharedViewNibs {
    static std::vector<plat::Ref<plat::Object>> helperView(plat::ui::NibContext& nib, HelperView& owner);
    static std::vector<plat::Ref<plat::Object>> loadingView(plat::ui::NibContext& nib, LoadingView& owner);
    static std::vector<plat::Ref<plat::Object>> messageView(plat::ui::NibContext& nib, TextBoxView& owner);
};

void registerSharedViewNibs();

}  // namespace vemo
