#pragma once
// The nib "ExpiryDateKeyboard", wired typed: the builder is handed the keyboard that loads it, assigns
// its outlet members and binds each month button to `selectMonth` (the builder is the keyboard's
// friend). `registerExpiryDateKeyboardNibs()` is listed in sdk/View/LibraryNibs.cpp. Main thread only.

#include "platform/foundation/Object.h"

#include <vector>

namespace plat::ui {
class NibContext;
}

namespace vemo {

class ExpiryDateKeyboard;

struct ExpiryDateKeyboardNibs {
    static std::vector<plat::Ref<plat::Object>> build(plat::ui::NibContext& nib, ExpiryDateKeyboard& keyboard);
};

void registerExpiryDateKeyboardNibs();

}  // namespace vemo
