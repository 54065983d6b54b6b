#pragma once
// What a nib's owner (a view controller, a tile view, a cell) offers the nib loader: outlets set
// by name and actions found by selector name. The owner decides how it keeps an outlet (weak,
// except where a screen needs it strong). Answering false to `setOutlet` means "no such outlet",
// which the loader treats as a builder fault. Main thread only.

#include <string_view>

#include "platform/foundation/Object.h"
#include "platform/ui/Action.h"

namespace plat::ui {

class NibOwner {
public:
    virtual ~NibOwner() = default;
    virtual bool setOutlet(std::string_view name, const Ref<Object>& object) {
        (void)name, (void)object;
        return false;
    }
    // The action for `selector`, or an empty function when there is none.
    virtual Action actionFor(std::string_view selector) {
        (void)selector;
        return {};
    }
};

}  // namespace plat::ui
