#pragma once
// Every screen call is main-thread only: each public entry point of platform/ui, web, camera and
// the driver starts with PLAT_UI_MAIN(), which asserts it in debug builds.

#include "platform/foundation/Export.h"

namespace plat::ui::detail {
PLAT_EXPORT void assertMainThread();
}

#ifdef NDEBUG
#define PLAT_UI_MAIN() ((void)0)
#else
#define PLAT_UI_MAIN() ::plat::ui::detail::assertMainThread()
#endif
