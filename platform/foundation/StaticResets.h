#pragma once
// The reset functions of the live Onces (Once.h), in the order they registered. Hidden: the testing
// layer's `resetAllStaticsForTests`, linked into the same program, calls them; no shared object
// exports them.

#include <functional>
#include <vector>

namespace plat::detail {

std::vector<std::function<void()>> staticResets();

}  // namespace plat::detail
