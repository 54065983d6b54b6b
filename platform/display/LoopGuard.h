#pragma once
// Where the display is called by a loop it does not own (a GLib signal handler or idle, a toolkit
// hook, Xlib's error handler) nothing may unwind into the caller. `guarded` runs such code: an
// exception that escapes it is logged on the console as "Display: <where> failed (<type>); dropped"
// and what the code was doing is dropped (the next event or change does it again); `fallback` is
// returned in its place. Only the exception's type is logged (std::bad_alloc, a library error's
// class), never its message, which may carry what the payer typed. Any thread (the console is
// thread-safe). GLib signal handlers get the guard from SignalConnection.

#include <exception>
#include <utility>

#include "platform/foundation/Export.h"

namespace plat::display {

// Logs that the code run `where` let an exception escape (call from a catch block only).
PLAT_EXPORT void logDropped(const char* where) noexcept;

template <class F> void guarded(const char* where, F&& code) noexcept {
    try {
        std::forward<F>(code)();
    } catch (...) {
        logDropped(where);
    }
}

template <class F, class T> T guarded(const char* where, F&& code, T fallback) noexcept {
    try {
        return std::forward<F>(code)();
    } catch (...) {
        logDropped(where);
        return fallback;
    }
}

}  // namespace plat::display
