#pragma once
// Internal to platform/dispatch: the state shared by MainQueue and MainLoop.

#include <functional>
#include <thread>

namespace plat::detail {

void enqueueOnMain(std::function<void()> block);
std::thread::id mainThreadId();

}  // namespace plat::detail
