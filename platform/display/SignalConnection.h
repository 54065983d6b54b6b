#pragma once
// One GLib signal handler and the object that owns it: the one way the display, the web engine and
// the GTK presentation connect to a signal (tools/check_layers.py refuses a raw g_signal_connect
// there).
//  - The handler runs under the loop guard (LoopGuard.h): an exception it lets out stops there, is
//    logged by its type as "<where> failed (<type>); dropped" (never its message, which may carry
//    what the payer typed), and the emission gets `fallback` (a handler that answers) or nothing;
//    the loop runs on.
//  - Destroying the connection (or `disconnect`) disconnects the handler, but only while the
//    instance lives and the handler is still connected to it: an instance already finalized (its
//    memory perhaps reused) or disposed (GLib then dropped its handlers) is never touched. The
//    instance is watched by a weak reference, not held.
//  - The handler (and what it captures) is released when GLib drops it: disconnected, or the
//    instance disposed. A handler may destroy its own connection while it runs.
// The handler's parameters are the signal's, instance first, without the user data; they are
// deduced from the handler (a lambda whose parameters are spelt out). Main thread only (the thread
// the instance's signals are emitted on). Movable, not copyable.
//
//     clicked_ = SignalConnection::connect(button, "clicked", "a button's click",
//                                          [this](GtkButton*) { press(); });
//     closing_ = SignalConnection::connect(window, "close-request", "closing a window",
//                                          [this](GtkWindow*) -> gboolean { return askClose(); }, TRUE);

#include <glib-object.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/display/LoopGuard.h"
#include "platform/foundation/Export.h"

namespace plat::display {

namespace detail {

// The signal handler GLib calls: the C++ handler run under the guard.
template <class R, class... Args> struct SignalSlot {
    std::function<R(Args...)> handler;
    const char* where;
    R fallback;
    static R call(Args... args, gpointer data) {
        auto* slot = static_cast<SignalSlot*>(data);
        return guarded(
            slot->where, [&] { return slot->handler(args...); }, slot->fallback);
    }
    static void release(gpointer data, GClosure*) { delete static_cast<SignalSlot*>(data); }
};

template <class... Args> struct SignalSlot<void, Args...> {
    std::function<void(Args...)> handler;
    const char* where;
    static void call(Args... args, gpointer data) {
        auto* slot = static_cast<SignalSlot*>(data);
        guarded(slot->where, [&] { slot->handler(args...); });
    }
    static void release(gpointer data, GClosure*) { delete static_cast<SignalSlot*>(data); }
};

// The slot type of a handler: from its call operator's parameters.
template <class F> struct SlotOf : SlotOf<decltype(&F::operator())> {};
template <class C, class R, class... Args> struct SlotOf<R (C::*)(Args...) const> {
    using Result = R;
    using Slot = SignalSlot<R, Args...>;
};
template <class C, class R, class... Args> struct SlotOf<R (C::*)(Args...)> : SlotOf<R (C::*)(Args...) const> {};

}  // namespace detail

class PLAT_EXPORT SignalConnection {
public:
    SignalConnection() noexcept;
    ~SignalConnection();
    SignalConnection(SignalConnection&& other) noexcept;
    SignalConnection& operator=(SignalConnection&& other) noexcept;
    SignalConnection(const SignalConnection&) = delete;
    SignalConnection& operator=(const SignalConnection&) = delete;

    // Connects `handler` (returning nothing) to `signal` of `instance` (a GObject); `where` names
    // what the handler does in the log (a string literal).
    template <class Handler> [[nodiscard]] static SignalConnection connect(gpointer instance, const char* signal,
                                                                           const char* where, Handler handler) {
        using Slot = typename detail::SlotOf<Handler>::Slot;
        static_assert(std::is_void_v<typename detail::SlotOf<Handler>::Result>,
                      "a handler that answers the signal names what it answers when it fails");
        return attach(instance, signal, G_CALLBACK(&Slot::call), new Slot{std::move(handler), where}, &Slot::release);
    }

    // The same for a handler that answers the signal: `fallback` is the answer when it fails.
    template <class Handler, class Answer>
    [[nodiscard]] static SignalConnection connect(gpointer instance, const char* signal, const char* where,
                                                  Handler handler, Answer fallback) {
        using Slot = typename detail::SlotOf<Handler>::Slot;
        using Result = typename detail::SlotOf<Handler>::Result;
        return attach(instance, signal, G_CALLBACK(&Slot::call), new Slot{std::move(handler), where, Result(fallback)},
                      &Slot::release);
    }

    // Disconnects now (see above); nothing when not connected.
    void disconnect() noexcept;
    // Whether the handler is still connected to a live instance.
    bool connected() const noexcept;
    // Connections made and not yet disconnected or destroyed, in the process (what a screen
    // that went left connected shows here).
    static size_t liveCount() noexcept;

private:
    struct Link;
    static SignalConnection attach(gpointer instance, const char* signal, GCallback callback, gpointer slot,
                                   GClosureNotify release);

    std::unique_ptr<Link> link_;
};

}  // namespace plat::display
