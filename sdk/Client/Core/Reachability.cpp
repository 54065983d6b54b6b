/*
 * Counts as connected only when the zero address is reachable and no connection must first be
 * made; absent flags mean not connected.
 */
#include "sdk/Client/Core/Reachability.h"

#include "platform/net/Reachability.h"

namespace vemo {

bool Reachability::isConnectedToNetwork() {
    const auto flags = plat::reachability().flagsForZeroAddress();
    if (!flags) return false;
    const bool reachable = (*flags & plat::Reachability::kReachable) != 0;
    const bool needsConnection = (*flags & plat::Reachability::kConnectionRequired) != 0;
    return reachable && !needsConnection;
}

}  // namespace vemo
