#pragma once
// Shared by the display tests: GTK started once per test program (a failure names its cause), the
// display mirroring windows, and waiting for the toolkit (GLib events and the main loop) until a
// condition holds. Main thread only.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/display/Display.h"
#include "platform/display/GtkRuntime.h"

namespace vemo::test {

inline bool startDisplayOrFail() {
    std::string error;
    if (plat::display::GtkRuntime::start(&error)) return true;
    ADD_FAILURE() << error;
    return false;
}

// The display started for this test and stopped (every toolkit window closed) at its end.
class DisplayScope {
public:
    DisplayScope() {
        std::string error;
        started_ = plat::display::Display::start(&error);
        if (!started_) ADD_FAILURE() << error;
    }
    ~DisplayScope() { plat::display::Display::stop(); }
    bool started() const { return started_; }

private:
    bool started_ = false;
};

// Runs GLib and the main loop until `done` (at most 10 s of real time).
inline bool settle(const std::function<bool()>& done, double seconds = 10) {
    return plat::display::GtkRuntime::runUntil(done, seconds);
}

}  // namespace vemo::test
