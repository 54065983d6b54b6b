#pragma once
// The web engine the payment's 3-D Secure page runs in, shown inside the payment's window:
// WebKitGTK, one engine for the process, started with GTK and installed in the platform environment
// unless the host's environment brings an engine of its own. When the host sends test-mode
// payments to a loopback simulator (Vemo::useLoopbackTestServer), the simulator's certificate is
// trusted by the engine for 127.0.0.1 alone, once the given authority checks it: a check that runs
// beside the GTK loop, never holding it, once per simulator named (a failure is remembered and
// reported on the console). Without the
// engine component the page runs in no engine (a build without WebKitGTK). Main thread only; GTK
// started.

namespace vemo::gtk {

class PageEngine {
public:
    // Installs the engine when none is, and starts the check of the loopback simulator named
    // since the last call.
    // Never throws: an engine that cannot start is reported on the console and the payment goes on.
    static void prepare();
};

}  // namespace vemo::gtk
