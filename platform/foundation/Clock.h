#pragma once
// Wall-clock time for the library. `Date` is seconds since the Unix epoch. Production reads the
// system clock; tests install a `VirtualClock` in `Env::clock`, which also drives timers and UI
// animations: the main loop (platform/dispatch/MainLoop.h) moves it forward to each due time.
// Thread-safety: every clock may be read from any thread; a VirtualClock may be set from any
// thread, but tests normally move it only from the main thread through `MainLoop::advance`.

#include <memory>
#include <mutex>

#include "platform/foundation/Export.h"

namespace plat {

using Date = double;

class PLAT_EXPORT Clock {
public:
    virtual ~Clock() = default;
    virtual Date now() const = 0;
    // True for a clock that only moves when told to (the main loop then never waits for it).
    virtual bool isVirtual() const { return false; }
};

// The host's real time (CLOCK_REALTIME).
class PLAT_EXPORT SystemClock : public Clock {
public:
    Date now() const override;
};

// A clock that stands still until set or advanced. Starts at `start` (default: 2026-01-01 00:00 UTC,
// a fixed instant so tests never depend on the host's date).
class PLAT_EXPORT VirtualClock : public Clock {
public:
    static constexpr Date kDefaultStart = 1767225600.0;

    explicit VirtualClock(Date start = kDefaultStart) : now_(start) {}
    Date now() const override;
    bool isVirtual() const override { return true; }

    void set(Date date);
    // Moves forward (or back, for a negative value) by `seconds`.
    void advance(double seconds);

private:
    mutable std::mutex mutex_;
    Date now_;
};

// The installed clock: `Env::current().clock`, or a shared system clock when none is installed.
PLAT_EXPORT Clock& clock();
// The same, shared: work that may outlive the installed Env (or run while the process exits)
// keeps its clock alive with it.
PLAT_EXPORT std::shared_ptr<Clock> clockRef();
// `clock().now()`.
PLAT_EXPORT Date now();
// The installed clock when it is a VirtualClock, otherwise null.
PLAT_EXPORT VirtualClock* virtualClock();

}  // namespace plat
