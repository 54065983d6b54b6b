#include "platform/dispatch/Timer.h"

#include "platform/dispatch/MainQueue.h"

#include <algorithm>
#include <cmath>

namespace plat {

namespace {
// A repeating timer needs a positive period, or it would fire for ever within one drain.
constexpr double kMinimumRepeatInterval = 0.0001;
}

Timer::Timer(double interval, Ref<Object> target, std::function<void()> fire, bool repeats)
    : interval_(std::isfinite(interval) ? std::max(interval, repeats ? kMinimumRepeatInterval : 0.0)
                                        : (repeats ? kMinimumRepeatInterval : 0.0)),
      repeats_(repeats),
      target_(std::move(target)),
      fire_(std::move(fire)) {}

Ref<Timer> Timer::scheduled(double interval, Ref<Object> target, std::function<void()> fire, bool repeats) {
    requireMainThread("Timer::scheduled");
    auto timer = std::make_shared<Timer>(interval, std::move(target), std::move(fire), repeats);
    timer->arm(plat::now() + timer->interval_);
    return timer;
}

void Timer::arm(Date due) {
    fireDate_ = due;
    // The loop's entry holds the timer until it runs or is cancelled.
    Ref<Timer> self = std::static_pointer_cast<Timer>(shared_from_this());
    scheduleId_ = MainLoop::schedule(due, [self] { self->fire(); });
}

void Timer::fire() {
    if (!valid_) return;
    // Keep target and callback for the call even if the callback invalidates the timer.
    Ref<Object> target = target_;
    std::function<void()> callback = fire_;
    if (!repeats_) {
        valid_ = false;
        target_.reset();
        fire_ = nullptr;
    }
    if (callback) callback();
    if (repeats_ && valid_) {
        Date next = fireDate_ + interval_;
        Date now = plat::now();
        if (next <= now) next += std::ceil((now - next) / interval_ + 1e-9) * interval_;
        if (next <= now) next = now + interval_;
        arm(next);
    }
}

void Timer::invalidate() {
    requireMainThread("Timer::invalidate");
    if (!valid_) return;
    valid_ = false;
    // The loop's entry may hold the last reference to this timer: keep it until we are done.
    Ref<Object> keep = shared_from_this();
    Ref<Object> target = std::move(target_);
    std::function<void()> callback = std::move(fire_);
    target_.reset();
    fire_ = nullptr;
    MainLoop::cancel(scheduleId_);
}

}  // namespace plat
