/*
 * Alternates between testing a condition and running the main loop, within a deadline on the
 * steady clock.
 */
#include "tests/support/MainLoopWait.h"

#include <chrono>
#include <thread>

#include "platform/dispatch/MainLoop.h"

namespace vemo::test {

bool drainUntil(const std::function<bool()>& done, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tested before the deadline, so one that already holds succeeds even with
    // zero seconds.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        if (plat::MainLoop::drain() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    plat::MainLoop::drain();
    return true;
}

}  // namespace vemo::test
