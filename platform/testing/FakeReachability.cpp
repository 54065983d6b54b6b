/*
 * Returns the flags the test set, and counts each read, failed ones included, in a separate
 * atomic.
 */
#include "platform/testing/FakeReachability.h"

namespace plat {

std::optional<uint32_t> FakeReachability::flagsForZeroAddress() {
    ++calls_;
    std::lock_guard lock(mutex_);
    return flags_;
}

void FakeReachability::setFlags(std::optional<uint32_t> flags) {
    std::lock_guard lock(mutex_);
    flags_ = flags;
}

}  // namespace plat
