/*
 * Ties a GLib handler id to a weak reference on its instance, so that a connection can be ended at
 * any time without keeping the instance alive. `attach` makes the link, and `disconnect`, which
 * the destructor and move assignment also use, takes it apart.
 */
#include "platform/display/SignalConnection.h"

#include <atomic>

namespace plat::display {

namespace {
// Relaxed order is enough: the number is only a count and no other data is published through it.
std::atomic<size_t> liveLinks{0};
}  // namespace

// Heap-held: a GWeakRef is registered by its address and may not move.
struct SignalConnection::Link {
    GWeakRef instance;
    gulong id = 0;
    Link(gpointer object, gulong handler) : id(handler) {
        g_weak_ref_init(&instance, object);
        liveLinks.fetch_add(1, std::memory_order_relaxed);
    }
    ~Link() {
        g_weak_ref_clear(&instance);
        liveLinks.fetch_sub(1, std::memory_order_relaxed);
    }
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;
};

SignalConnection::SignalConnection() noexcept = default;

SignalConnection::~SignalConnection() { disconnect(); }

SignalConnection::SignalConnection(SignalConnection&& other) noexcept = default;

SignalConnection& SignalConnection::operator=(SignalConnection&& other) noexcept {
    if (this != &other) {
        // The handler held so far must go first; the self-move test above keeps this from dropping
        // the very link being moved.
        disconnect();
        link_ = std::move(other.link_);
    }
    return *this;
}

SignalConnection SignalConnection::attach(gpointer instance, const char* signal, GCallback callback, gpointer slot,
                                          GClosureNotify release) {
    SignalConnection connection;
    const gulong id = g_signal_connect_data(instance, signal, callback, slot, release, GConnectFlags(0));
    if (id == 0) {
        // Refused (GLib said why): the slot is not GLib's to release.
        release(slot, nullptr);
        return connection;
    }
    connection.link_ = std::make_unique<Link>(instance, id);
    return connection;
}

void SignalConnection::disconnect() noexcept {
    // Emptied before GLib is called: releasing the handler may destroy what it captured and lead
    // back here, which then finds nothing to do.
    std::unique_ptr<Link> link = std::move(link_);
    if (!link) return;
    // Null once the instance is being finalized: its handlers went with its disposal.
    if (gpointer alive = g_weak_ref_get(&link->instance)) {
        if (g_signal_handler_is_connected(alive, link->id)) g_signal_handler_disconnect(alive, link->id);
        // `g_weak_ref_get` returned a strong reference, which kept the instance alive through the
        // disconnect and is given back here.
        g_object_unref(alive);
    }
}

// A link whose instance has died still counts until its connection is disconnected or destroyed.
size_t SignalConnection::liveCount() noexcept { return liveLinks.load(std::memory_order_relaxed); }

bool SignalConnection::connected() const noexcept {
    if (!link_) return false;
    gpointer alive = g_weak_ref_get(&link_->instance);
    if (!alive) return false;
    const bool connected = g_signal_handler_is_connected(alive, link_->id);
    g_object_unref(alive);
    return connected;
}

}  // namespace plat::display
