#pragma once
// The box both selector tiles draw around their content: a 1-point border in the theme's
// placeholder colour, corners of 4 points and a sharp shadow 2 points below. Applied on every
// layout pass, so it never accumulates. Main thread only.

#include "platform/ui/View.h"

namespace vemo {

void styleSelectorTileBox(plat::ui::View& box);

}  // namespace vemo
