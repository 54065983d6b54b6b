#pragma once
// Thread-safe lazy static: the first `get()` computes the value, a second thread waits for the same
// value. The library freezes texts, table names, configuration and shared instances at first use.
// Each Once registers with the registry of process-wide state (StaticResets.h), which forgets the
// value so that the next `get()` computes it afresh: tests start each case that way
// (`plat::testing::resetProcessState()`), and forget the values alone after changing the Env
// (`plat::testing::forgetFrozenValues()`).
// The value outlives the Once: a static Once made after the library's exit handler was registered
// is destroyed before that handler runs, while a library worker may still read it; so its
// destruction leaves the value (and what computes it) in place for the rest of the process.
// Thread-safety: `get()` from any thread; the reset only while no other thread uses it.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/foundation/StaticResets.h"

namespace plat {

template <class T> class Once {
public:
    explicit Once(std::function<T()> make) : state_(new State{std::move(make), {}, {}}) {
        State* state = state_;
        resetId_ = detail::registerStaticReset([state] { state->forget(); }, detail::ResetStage::frozen);
    }
    ~Once() { detail::unregisterStaticReset(resetId_); }  // the state stays (see above)
    Once(const Once&) = delete;
    Once& operator=(const Once&) = delete;

    T& get() { return state_->get(); }

private:
    struct State {
        std::function<T()> make;
        std::recursive_mutex mutex;  // recursive: a value's maker may read another Once
        std::optional<T> value;

        T& get() {
            std::lock_guard lock(mutex);
            if (!value) value.emplace(make());
            return *value;
        }
        void forget() {
            std::lock_guard lock(mutex);
            value.reset();
        }
    };

    State* const state_;
    int resetId_ = 0;
};

}  // namespace plat
