#pragma once
// The main queue: blocks that must run on the main thread (screen work, notifications, the
// app's error callbacks). The thread that called `MainLoop::attachToCurrentThread()` is the main
// thread; blocks run only when that thread's loop drains (tests) or runs (production, demo).
// Thread-safety: every call may be made from any thread. Submission goes through the loop's
// mutex, so everything written before `async` is visible to the block (happens-before).

#include <functional>

#include "platform/foundation/Export.h"

namespace plat {

class PLAT_EXPORT MainQueue {
public:
    // Queues `block` at the end of the main queue. Always deferred, also when called on the
    // main thread: the block never runs inside this call. Blocks run in submission order.
    static void async(std::function<void()> block);

    // True on the thread that owns the main loop (false everywhere while no loop is attached).
    static bool isMainThread();

    // Runs `block` at once when called on the main thread, otherwise queues it with `async`.
    static void executeOnMainThread(std::function<void()> block);
};

// Debug check for code that must run on the main thread (every UI stand-in mutation). Does
// nothing while no main loop is attached or in release builds (NDEBUG). A violation calls the
// violation handler; the default one prints `what` to stderr and aborts.
PLAT_EXPORT void requireMainThread(const char* what = "main-thread-only call");

// Replaces the violation handler (tests install one that records or throws); returns the previous
// one. An empty function restores the default.
using MainThreadViolationHandler = std::function<void(const char* what)>;
PLAT_EXPORT MainThreadViolationHandler setMainThreadViolationHandler(MainThreadViolationHandler handler);

}  // namespace plat
