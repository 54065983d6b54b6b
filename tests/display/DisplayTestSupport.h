#pragma once
// Shared by the display tests: GTK started once per test program (a failure names its cause).
// Main thread only.

#include <gtest/gtest.h>

#include <string>

#include "platform/display/GtkRuntime.h"

namespace vemo::test {

inline bool startDisplayOrFail() {
    std::string error;
    if (plat::display::GtkRuntime::start(&error)) return true;
    ADD_FAILURE() << error;
    return false;
}

}  // namespace vemo::test
