/*
 * Judges whether the network can be reached from the state of the local interfaces, without
 * sending anything. The list is read from the system anew on each call, so no state is shared
 * between calls.
 */
#include "platform/net/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include "platform/foundation/Env.h"
#include "platform/foundation/Permanent.h"

namespace plat {

std::optional<uint32_t> InterfaceReachability::flagsForZeroAddress() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return std::nullopt;
    uint32_t flags = 0;
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        // An interface without an address is listed with a null ifa_addr, so this test must come
        // before the family is read.
        if (!entry->ifa_addr) continue;
        int family = entry->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        unsigned int state = entry->ifa_flags;
        if ((state & IFF_UP) && (state & IFF_RUNNING) && !(state & IFF_LOOPBACK)) {
            // One matching interface settles the answer.
            flags |= kReachable;
            break;
        }
    }
    freeifaddrs(list);
    return flags;
}

Reachability& reachability() {
    if (auto installed = Env::current().reachability) return *installed;
    static plat::Permanent<InterfaceReachability> shared;
    return *shared;
}

}  // namespace plat
