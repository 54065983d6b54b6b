#pragma once
// The X display as a person's screens show the toolkit's windows: a window's pixels as the X server
// holds them (what the screen shows), read over the toolkit's own connection, so every frame the
// window presented before the call is in them; and the scale of the screen the windows are on,
// changed under them as a move to a monitor of another scale changes it. Main thread only.

#include <optional>

#include "platform/display/Screenshot.h"

namespace vemo::test {

// The pixels of `gtkWindow` (a `GtkWindow*` mapped on an X display), or nothing when it is not. In
// the surface's pixels: a window at scale 2 gives twice its size in points.
std::optional<plat::display::Pixels> xWindowPixels(void* gtkWindow);

// Puts every window of the toolkit's X display at `scale` (device pixels a point) from now on, as
// the screens' own scale would; false when the display is not an X display.
bool setXScale(int scale);

}  // namespace vemo::test
