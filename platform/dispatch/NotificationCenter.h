#pragma once
// Broadcasts named notifications to registered handlers, synchronously on the posting thread.
//  - `post` calls, in registration order, every registration matching the name (and the sender,
//    when the registration names one) and returns after the last handler has returned;
//  - re-entrant: a handler may post (that delivery completes first), add or remove observers;
//  - the matching registrations are taken when `post` starts: ones added meanwhile are not
//    called for it, ones removed meanwhile are skipped if not yet called;
//  - a registration made twice is called twice;
//  - observers are not retained: a registration whose `alive` has expired is skipped and dropped
//    (one made with an empty `alive` lives until it is removed); while its handler runs the
//    `alive` object is kept;
//  - a notification nobody listens to is lost.
// An empty name registers for every notification (used by recorders).
// Exceptions: a handler must not throw. One that does stops the delivery (later handlers are not
// called) and the exception leaves through `post` to the poster; posted from the main loop, the
// loop catches and logs it (see MainLoop.h).
// Thread-safety: every call from any thread; the bookkeeping is locked, handlers run unlocked.

#include "platform/dispatch/Notification.h"
#include "platform/foundation/Export.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace plat {

using ObserverId = uint64_t;

class PLAT_EXPORT NotificationCenter {
public:
    NotificationCenter() = default;
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // The process-wide centre; the tests' process reset (plat::testing::resetProcessState) removes
    // all its registrations.
    static NotificationCenter& defaultCenter();

    // `observer` is only an identity for removal; `sender` null means any sender.
    ObserverId addObserver(const void* observer, Weak<Object> alive, std::string name, const Object* sender,
                           std::function<void(const Notification&)> handler);

    // Every registration of `observer`.
    void removeObserver(const void* observer);
    // The registrations of `observer` for `name` (and `sender`, unless null: then any sender).
    void removeObserver(const void* observer, std::string_view name, const Object* sender = nullptr);
    // One registration.
    void removeObserver(ObserverId id);

    void post(std::string name, Ref<Object> sender = nullptr, std::optional<Dict> userInfo = std::nullopt);
    void post(const Notification& notification);

    // Registrations currently kept (expired ones count until a post meets them).
    size_t observerCount() const;
    // Drops every registration.
    void removeAll();

private:
    struct Registration;

    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Registration>> registrations_;
    ObserverId nextId_ = 1;
};

}  // namespace plat
