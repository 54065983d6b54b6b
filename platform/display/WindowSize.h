#pragma once
// The size a person gives a shown window, handed on to the platform (internal to
// platform/display). The window on the display stands for the device's screen, so this is the one
// place the display writes the main screen's bounds (ui::Screen::main) and the device's
// orientation; the window mirror calls it when the toolkit allocated its window at a size the
// platform window does not have. Main thread only.

#include "platform/ui/Window.h"

namespace plat::display {

// Gives `window` the size `size` (ignored when empty or unchanged) and follows it: the main
// screen's bounds, the frame of the root view and of the views presented over it that fill the
// window and are laid out by their frame, a layout pass asked for, and the device's orientation
// (landscape when wider than tall, else upright; a change is notified as a rotation is).
void followWindowSize(ui::Window& window, ui::Size size);

}  // namespace plat::display
