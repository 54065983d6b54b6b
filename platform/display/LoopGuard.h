#pragma once
// Where the display is called by a loop it does not own (a GLib signal handler or idle, a toolkit
// hook, Xlib's error handler) nothing may unwind into the caller. `guarded` runs such code: an
// exception that escapes it is logged on the console as "Display: <where> failed (<type>); dropped"
// and what the code was doing is dropped (the next event or change does it again); `fallback` is
// returned in its place. Only the exception's type is logged (std::bad_alloc, a library error's
// class), never its message, which may carry what the payer typed. Any thread (the console is
// thread-safe). GLib signal handlers get the guard from SignalConnection, idles, timeouts and
// asynchronous calls' completions from LoopSource.
// Every run of `guarded` counts as a call into the platform (`platformCalls`): a turn of GLib's loop
// that made none (a blinking caret's frame, a timer of the toolkit's own) left the platform as it
// was, and the main loop runs no display pass after it (GtkRuntime). Code that only reads the
// platform (drawing a frame from the views) runs under `guardedReading`, which is not counted.

#include <cstdint>
#include <exception>
#include <utility>

#include "platform/foundation/Export.h"

namespace plat::display {

// Logs that the code run `where` let an exception escape (call from a catch block only).
PLAT_EXPORT void logDropped(const char* where) noexcept;

// Counts one call into the platform; the count so far. Any thread.
PLAT_EXPORT void countPlatformCall() noexcept;
PLAT_EXPORT uint64_t platformCalls() noexcept;

// Runs code that only reads the platform's state, guarded but not counted as a call into it.
template <class F> void guardedReading(const char* where, F&& code) noexcept {
    try {
        std::forward<F>(code)();
    } catch (...) {
        logDropped(where);
    }
}

template <class F> void guarded(const char* where, F&& code) noexcept {
    countPlatformCall();
    try {
        std::forward<F>(code)();
    } catch (...) {
        logDropped(where);
    }
}

template <class F, class T> T guarded(const char* where, F&& code, T fallback) noexcept {
    countPlatformCall();
    try {
        return std::forward<F>(code)();
    } catch (...) {
        logDropped(where);
        return fallback;
    }
}

}  // namespace plat::display
