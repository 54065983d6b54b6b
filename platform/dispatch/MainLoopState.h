#pragma once
// Internal to platform/dispatch: the state shared by MainQueue and MainLoop.

#include <functional>
#include <thread>

#include "platform/foundation/Export.h"

namespace plat::detail {

PLAT_EXPORT void enqueueOnMain(std::function<void()> block);
PLAT_EXPORT std::thread::id mainThreadId();

}  // namespace plat::detail
