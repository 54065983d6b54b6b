#pragma once
// Network reachability flags of the "zero address" (is any route out there), read per call
// (`Env::reachability`). The library counts the network as connected exactly when the flags are
// present, kReachable is set and kConnectionRequired is clear.
// Thread-safety: every implementation may be called from any thread.

#include <cstdint>
#include <optional>

#include "platform/foundation/Export.h"

namespace plat {

class PLAT_EXPORT Reachability {
public:
    static constexpr uint32_t kReachable = 0x2;
    static constexpr uint32_t kConnectionRequired = 0x4;

    virtual ~Reachability() = default;
    // The flags, or nullopt when they could not be read.
    virtual std::optional<uint32_t> flagsForZeroAddress() = 0;
};

// Linux: kReachable when some interface is up, running, not loopback and has an IPv4 or IPv6
// address (getifaddrs); nullopt when getifaddrs fails.
class PLAT_EXPORT InterfaceReachability : public Reachability {
public:
    std::optional<uint32_t> flagsForZeroAddress() override;
};

// The installed reachability: `Env::current().reachability`, or a shared InterfaceReachability.
PLAT_EXPORT Reachability& reachability();

}  // namespace plat
