#pragma once
// A target-action callback: what a control, a bar button or a tap recogniser calls, with the
// sender. Nib builders bind controls to their owner's member functions (NibBinding.h).

#include <functional>

namespace plat {
class Object;
}

namespace plat::ui {

using Action = std::function<void(plat::Object* sender)>;

}  // namespace plat::ui
