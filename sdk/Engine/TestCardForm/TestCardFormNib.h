#pragma once
// The nib "TestCardForm": the test-card form screen's views, wired typed (its outlet members
// assigned, the close button bound to `exitFromTestCardForm`). `registerTestCardFormScreenNibs()`
// is listed in sdk/View/LibraryNibs.cpp. Main thread only.

#include "platform/foundation/Object.h"

#include <vector>

namespace plat::ui {
class NibContext;
}

namespace vemo {

class TestCardFormViewController;

struct TestCardFormNib {
    static std::vector<plat::Ref<plat::Object>> build(plat::ui::NibContext& nib, TestCardFormViewController& form);
};

void registerTestCardFormScreenNibs();

}  // namespace vemo
