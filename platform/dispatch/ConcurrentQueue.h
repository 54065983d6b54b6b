#pragma once
// A concurrent queue used only through barriers: `syncBarrier(body)` runs `body` on the calling
// thread while holding the queue exclusively, so bodies never overlap, and returns what it returns
// or rethrows what it throws. It never waits for the main queue, so the main thread may call it.
// Calling it again from inside a body of the same queue on the same thread throws
// std::logic_error instead of deadlocking.
// Thread-safety: `syncBarrier` from any thread; the queue's lock orders the bodies
// (happens-before from one body to the next).

#include <atomic>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>

#include "platform/foundation/Export.h"

namespace plat {

class PLAT_EXPORT ConcurrentQueue {
public:
    explicit ConcurrentQueue(std::string label) : label_(std::move(label)) {}
    ConcurrentQueue(const ConcurrentQueue&) = delete;
    ConcurrentQueue& operator=(const ConcurrentQueue&) = delete;

    const std::string& label() const { return label_; }

    // Explicit result type: `queue.syncBarrier<int>([] { return 1; })`.
    template <class R> R syncBarrier(std::type_identity_t<std::function<R()>> body) { return syncBarrier(body); }

    template <class F> std::invoke_result_t<F&> syncBarrier(F&& body) {
        if (owner_.load() == std::this_thread::get_id())
            throw std::logic_error("syncBarrier called from inside a barrier of queue " + label_);
        std::lock_guard lock(mutex_);
        OwnerScope owner(owner_);
        return body();
    }

private:
    struct OwnerScope {
        explicit OwnerScope(std::atomic<std::thread::id>& owner) : owner_(owner) {
            owner_.store(std::this_thread::get_id());
        }
        ~OwnerScope() { owner_.store(std::thread::id()); }
        std::atomic<std::thread::id>& owner_;
    };

    std::string label_;
    std::mutex mutex_;
    std::atomic<std::thread::id> owner_{};
};

}  // namespace plat
