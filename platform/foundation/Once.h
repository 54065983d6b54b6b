#pragma once
// Thread-safe lazy static: the first `get()` computes the value, a second thread waits for the same
// value. The library freezes texts, table names, configuration and shared instances at first use;
// tests start each case afresh with `resetAllStaticsForTests()`, which resets every Once ever used.
// Thread-safety: `get()` from any thread; `resetForTests()` only while no other thread uses it.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/foundation/Export.h"

namespace plat {

namespace detail {
// Keeps the reset function of every live Once; a Once removes its own when destroyed.
PLAT_EXPORT int registerStaticReset(std::function<void()> reset);
PLAT_EXPORT void unregisterStaticReset(int id);
}

// Resets every Once (test support, defined by the testing layer: platform/testing/StaticsReset.cpp).
PLAT_EXPORT void resetAllStaticsForTests();

template <class T> class Once {
public:
    explicit Once(std::function<T()> make) : make_(std::move(make)) {
        resetId_ = detail::registerStaticReset([this] { resetForTests(); });
    }
    ~Once() { detail::unregisterStaticReset(resetId_); }
    Once(const Once&) = delete;
    Once& operator=(const Once&) = delete;

    T& get() {
        std::lock_guard lock(mutex_);
        if (!value_) value_.emplace(make_());
        return *value_;
    }

    void resetForTests() {
        std::lock_guard lock(mutex_);
        value_.reset();
    }

private:
    std::function<T()> make_;
    std::recursive_mutex mutex_;  // recursive: a value's maker may read another Once
    std::optional<T> value_;
    int resetId_ = 0;
};

}  // namespace plat
