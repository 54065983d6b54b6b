#pragma once
// The web engine the payment's 3-D Secure page runs in, shown inside the payment's window:
// WebKitGTK, one engine for the process, started with GTK and installed in the platform environment
// unless the host's environment brings an engine of its own. When the host sends test-mode
// payments to a loopback simulator (Vemo::useLoopbackTestServer), the simulator's certificate is
// trusted by the engine for 127.0.0.1 alone, once the given authority checks it: a check that runs
// beside the GTK loop, never holding it, once per simulator named (a failure is remembered and
// reported on the console). A page never waits on an engine that is not there: when the engine
// cannot start, or the build has none (without the engine component, WebKitGTK), the page of a
// payment that asks for 3-D Secure ends it at once as a page that cannot answer does, with the
// reason. Main thread only; GTK started.

namespace vemo::gtk {

class PageEngine {
public:
    // The reason a payment's page fails with in a build without the engine component.
    static constexpr const char* kNoEngineBuilt = "the web engine cannot start: the library was built without one";

    // Installs the engine when none is (or, when it cannot start, a stand-in that fails each page
    // with the reason; the next call tries again), and starts the check of the loopback simulator
    // named since the last call. Never throws: an engine that cannot start is reported on the
    // console too.
    static void prepare();
};

}  // namespace vemo::gtk
