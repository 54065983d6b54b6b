/*
 * Keeps one process-wide Screen, built on first use and put back to its default bounds and scale
 * by the registered reset.
 */
#include "platform/ui/Screen.h"

#include "platform/foundation/Permanent.h"
#include "platform/foundation/StaticResets.h"

namespace plat::ui {

Screen& Screen::main() {
    static plat::Permanent<Screen> screen;
    static const plat::detail::RegisteredReset reset([] { *screen = Screen(); });
    return *screen;
}

}  // namespace plat::ui
