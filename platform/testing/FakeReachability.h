#pragma once
// Test support: reachability flags a test sets (kReachable by default) or a failed read, and a
// count of the reads. Thread-safety: any thread.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>

#include "platform/net/Reachability.h"

namespace plat {

class FakeReachability : public Reachability {
public:
    std::optional<uint32_t> flagsForZeroAddress() override;
    void setFlags(std::optional<uint32_t> flags);
    int callCount() const { return calls_.load(); }

private:
    std::mutex mutex_;  // guards flags_
    std::optional<uint32_t> flags_ = kReachable;
    std::atomic<int> calls_{0};
};

}  // namespace plat
