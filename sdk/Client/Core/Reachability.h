#pragma once
// Whether any network is usable right now, asked before every payment attempt. Reads the flags of
// the all-zero IPv4 address from the installed reachability (`plat::reachability()`, injectable
// through plat::Env) on every call; nothing is cached or registered.
// Stateless; any thread.

namespace vemo {

class Reachability {
public:
    // True exactly when the flags could be read, "reachable" is set and "connection required" is
    // not; every other flag is ignored.
    static bool isConnectedToNetwork();
};

}  // namespace vemo
