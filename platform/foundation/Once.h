#pragma once
// Thread-safe lazy static: the first `get()` computes the value, a second thread waits for the same
// value. The library freezes texts, table names, configuration and shared instances at first use.
// Each Once registers with the registry of process-wide state (StaticResets.h), which forgets the
// value so that the next `get()` computes it afresh: tests start each case that way
// (`plat::testing::resetProcessState()`), and forget the values alone after changing the Env
// (`plat::testing::forgetFrozenValues()`).
// Thread-safety: `get()` from any thread; the reset only while no other thread uses it.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/foundation/StaticResets.h"

namespace plat {

template <class T> class Once {
public:
    explicit Once(std::function<T()> make) : make_(std::move(make)) {
        resetId_ = detail::registerStaticReset([this] { forget(); }, detail::ResetStage::frozen);
    }
    ~Once() { detail::unregisterStaticReset(resetId_); }
    Once(const Once&) = delete;
    Once& operator=(const Once&) = delete;

    T& get() {
        std::lock_guard lock(mutex_);
        if (!value_) value_.emplace(make_());
        return *value_;
    }

private:
    void forget() {
        std::lock_guard lock(mutex_);
        value_.reset();
    }

    std::function<T()> make_;
    std::recursive_mutex mutex_;  // recursive: a value's maker may read another Once
    std::optional<T> value_;
    int resetId_ = 0;
};

}  // namespace plat
