#pragma once
// A target-action callback: what a control, a bar button or a tap recogniser calls, with the
// sender. Nib owners hand these out by selector name (`actionFor`).

#include <functional>

namespace plat {
class Object;
}

namespace plat::ui {

using Action = std::function<void(plat::Object* sender)>;

}  // namespace plat::ui
