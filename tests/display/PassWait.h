#pragma once
// Waits for the display pass that follows a change the test made itself, as a host makes it in a
// turn of its loop: where the main loop runs the thread (MainLoop::run), the turn ends with the
// loop's drain and its display pass; where GLib drives the library, nothing but the library's own
// requests brings a pass. Never a forced pass (Display::syncNow). Main thread only.

#include <functional>

#include "platform/dispatch/MainLoop.h"
#include "platform/display/Display.h"
#include "platform/display/GtkRuntime.h"
#include "tests/display/DisplayTestSupport.h"

namespace vemo::test {

// The turn that made the change ended, then the toolkit's loop runs as a host's (waitForDisplay)
// until the display followed a pass since the change and `done` holds (read after each turn);
// false when that did not happen within `seconds`.
inline bool afterDisplayPass(
    const std::function<bool()>& done = [] { return true; }, double seconds = 10) {
    const auto passes = plat::display::Display::displayPasses();
    if (!plat::display::GtkRuntime::mainLoopDrivenFromGLib()) plat::MainLoop::drain();
    return waitForDisplay([&] { return plat::display::Display::displayPasses() > passes && done(); }, seconds);
}

}  // namespace vemo::test
