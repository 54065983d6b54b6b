#pragma once
// A payment's start carried to the main thread (vemo/VemoGtk.h: `process` called from another
// thread): GLib's default main context runs it on its thread's next turn, whether or not the library
// has joined that loop yet. The start is handed an error callback that reaches the host's at most
// once: what the start throws ends there, a VemoError as itself and any other failure as "MOB_999"
// (its type logged), unless the start has called it already; nothing unwinds into GLib. Any thread
// may post; the start and the callbacks run on the main thread.

#include <functional>

#include <vemo/Vemo.h>

namespace vemo::gtk {

class CarriedStart {
public:
    using Start = std::function<void(const Vemo::ErrorCallback& onError)>;
    // Queues `start`; `start` and `onError` are released on the main thread once it ran (or never,
    // when no loop runs again).
    static void post(Start start, Vemo::ErrorCallback onError);
};

}  // namespace vemo::gtk
