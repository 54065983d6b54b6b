/*
 * Keeps registrations in one mutex-guarded vector of shared pointers and delivers from a snapshot
 * of it. Posting copies the matching pointers under the lock and calls the handlers without it, so
 * they can post, add or remove. Removal takes entries out of the vector and sets their removed
 * flag, which a delivery already under way checks before each call.
 */
#include "platform/dispatch/NotificationCenter.h"

#include "platform/foundation/Permanent.h"
#include "platform/foundation/StaticResets.h"

#include <algorithm>
#include <atomic>

namespace plat {

struct NotificationCenter::Registration {
    ObserverId id;
    const void* observer;
    Weak<Object> alive;
    bool watchesAlive;  // false when registered with an empty `alive`: lives until removed
    std::string name;  // empty: every name
    const Object* sender;
    std::function<void(const Notification&)> handler;
    // Set under the center's mutex but read by post without it, hence atomic.
    std::atomic<bool> removed{false};

    bool matches(const Notification& notification) const {
        return (name.empty() || name == notification.name) &&
               (sender == nullptr || sender == notification.object.get());
    }
};

namespace {
// Tells an empty weak reference from an expired one. expired() is true for both, but only an empty
// one is equivalent in ownership order to another empty one.
bool isEmptyWeak(const Weak<Object>& weak) {
    Weak<Object> empty;
    return !weak.owner_before(empty) && !empty.owner_before(weak);
}
}  // namespace

NotificationCenter& NotificationCenter::defaultCenter() {
    static plat::Permanent<NotificationCenter> center;
    static const detail::RegisteredReset reset([] { center->removeAll(); }, detail::ResetStage::frozen);
    return *center;
}

ObserverId NotificationCenter::addObserver(const void* observer, Weak<Object> alive, std::string name,
                                           const Object* sender, std::function<void(const Notification&)> handler) {
    auto registration = std::make_shared<Registration>();
    registration->observer = observer;
    // Must come before the move below: a moved-from weak reference is empty, so the registration
    // would never count as expired.
    registration->watchesAlive = !isEmptyWeak(alive);
    registration->alive = std::move(alive);
    registration->name = std::move(name);
    registration->sender = sender;
    registration->handler = std::move(handler);
    std::lock_guard lock(mutex_);
    registration->id = nextId_++;
    registrations_.push_back(std::move(registration));
    return registrations_.back()->id;
}

namespace {
template <class List, class Pred> List takeIf(List& list, Pred pred) {
    List taken;
    // Stable, because delivery follows registration order: taking id 2 from 1, 2, 3 leaves 1, 3.
    auto keep = std::stable_partition(list.begin(), list.end(), [&](const auto& r) { return !pred(*r); });
    for (auto it = keep; it != list.end(); ++it) {
        (*it)->removed = true;
        taken.push_back(std::move(*it));
    }
    list.erase(keep, list.end());
    return taken;
}
}  // namespace

void NotificationCenter::removeObserver(const void* observer) {
    decltype(registrations_) dropped;  // handlers destroyed outside the lock
    std::lock_guard lock(mutex_);
    dropped = takeIf(registrations_, [&](const Registration& r) { return r.observer == observer; });
}

void NotificationCenter::removeObserver(const void* observer, std::string_view name, const Object* sender) {
    decltype(registrations_) dropped;
    // Declared after dropped and so destroyed first: captured objects whose destructors call the
    // center then find the mutex free.
    std::lock_guard lock(mutex_);
    dropped = takeIf(registrations_, [&](const Registration& r) {
        // Names compare exactly here, so an empty name removes only registrations made for every
        // name.
        return r.observer == observer && r.name == name && (sender == nullptr || r.sender == sender);
    });
}

void NotificationCenter::removeObserver(ObserverId id) {
    decltype(registrations_) dropped;
    std::lock_guard lock(mutex_);
    dropped = takeIf(registrations_, [&](const Registration& r) { return r.id == id; });
}

void NotificationCenter::post(std::string name, Ref<Object> sender, std::optional<Dict> userInfo) {
    post(Notification{std::move(name), std::move(sender), std::move(userInfo)});
}

void NotificationCenter::post(const Notification& notification) {
    // Shared ownership keeps a handler alive while it runs, even if it removes its own
    // registration.
    std::vector<std::shared_ptr<Registration>> snapshot;
    {
        std::lock_guard lock(mutex_);
        for (const auto& registration : registrations_)
            if (registration->matches(notification)) snapshot.push_back(registration);
    }
    bool sawExpired = false;
    for (const auto& registration : snapshot) {
        if (registration->removed) continue;
        Ref<Object> keepAlive;
        if (registration->watchesAlive) {
            // Locking tests and holds the object in one step, so it cannot expire between the
            // check and the handler's return.
            keepAlive = registration->alive.lock();
            if (!keepAlive) {
                sawExpired = true;
                continue;
            }
        }
        registration->handler(notification);
    }
    if (sawExpired) {
        decltype(registrations_) dropped;
        std::lock_guard lock(mutex_);
        // Sweeps the whole list, so expired registrations for other names go too.
        dropped = takeIf(registrations_, [](const Registration& r) { return r.watchesAlive && r.alive.expired(); });
    }
}

size_t NotificationCenter::observerCount() const {
    std::lock_guard lock(mutex_);
    return registrations_.size();
}

void NotificationCenter::removeAll() {
    decltype(registrations_) dropped;
    std::lock_guard lock(mutex_);
    dropped = takeIf(registrations_, [](const Registration&) { return true; });
}

}  // namespace plat
