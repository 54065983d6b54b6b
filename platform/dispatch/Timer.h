#pragma once
// A timer on the main loop and the installed clock (a VirtualClock in tests).
// `scheduled` puts it on the loop at now + interval; it fires on the main thread when the loop's
// clock reaches that time, in due-time order, equal times in scheduling order, never inside
// another call. The loop holds the timer and the timer holds its target (and its callback)
// strongly until it fires (one-shot) or is invalidated; then both are released, so a Weak<Timer>
// reads empty afterwards unless someone else keeps it. A repeating timer fires again interval
// after its previous due time (missed periods are skipped).
// The callback runs from the main loop and must not throw (see MainLoop.h).
// Thread-safety: main thread only.

#include "platform/dispatch/MainLoop.h"
#include "platform/foundation/Export.h"
#include "platform/foundation/Object.h"

#include <functional>

namespace plat {

class PLAT_EXPORT Timer : public Object {
public:
    static Ref<Timer> scheduled(double interval, Ref<Object> target, std::function<void()> fire, bool repeats = false);

    // Stops the timer for good and releases its target and callback. Safe from the timer's own
    // callback; a no-op on a fired or invalidated timer.
    void invalidate();
    bool isValid() const { return valid_; }

    double interval() const { return interval_; }
    bool repeats() const { return repeats_; }
    // When it fires next (meaningless once invalid).
    Date fireDate() const { return fireDate_; }

    std::string className() const override { return "Timer"; }

    // Use `scheduled`.
    Timer(double interval, Ref<Object> target, std::function<void()> fire, bool repeats);

private:
    void arm(Date due);
    void fire();

    double interval_;
    bool repeats_;
    bool valid_ = true;
    Date fireDate_ = 0;
    Ref<Object> target_;
    std::function<void()> fire_;
    MainLoop::ScheduleId scheduleId_ = 0;
};

}  // namespace plat
