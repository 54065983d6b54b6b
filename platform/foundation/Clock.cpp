/*
 * Supplies the current time from the clock installed in the Env, falling back to one shared system
 * clock. The free functions look the Env up on every call, so a newly installed clock takes effect
 * at once.
 */
#include "platform/foundation/Clock.h"

#include "platform/foundation/Env.h"
#include "platform/foundation/Permanent.h"

#include <chrono>

namespace plat {

Date SystemClock::now() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

Date VirtualClock::now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

void VirtualClock::set(Date date) {
    std::lock_guard lock(mutex_);
    now_ = date;
}

void VirtualClock::advance(double seconds) {
    std::lock_guard lock(mutex_);
    // Read and written under one lock, so concurrent advances add up.
    now_ += seconds;
}

namespace {
const std::shared_ptr<Clock>& systemClock() {
    static const plat::Permanent<std::shared_ptr<Clock>> system(std::make_shared<SystemClock>());
    return *system;
}
}  // namespace

Clock& clock() {
    Clock* installed = Env::current().clock.get();
    return installed ? *installed : *systemClock();
}

std::shared_ptr<Clock> clockRef() {
    // Copies the shared pointer, so the caller becomes a co-owner, unlike with clock().
    if (auto installed = Env::current().clock) return installed;
    return systemClock();
}

Date now() { return clock().now(); }

// dynamic_cast of a null pointer yields null, which covers an Env without a clock.
VirtualClock* virtualClock() { return dynamic_cast<VirtualClock*>(Env::current().clock.get()); }

}  // namespace plat
