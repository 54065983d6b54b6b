#pragma once
// A value made once and never destroyed: the holder of every function-local static that library
// code keeps. A host may exit while a worker of the library still runs (ProcessExit.h); `exit` then
// destroys the function-local statics in the reverse order of their making, the ones first made
// after `ProcessExit::watch()` even before the exit handler has stopped the workers, so a plain
// static object that a worker reads may be gone under it. A `Permanent<T>` is trivially
// destructible: `exit` has nothing to run for it, and the value stays valid to the very end of the
// process. What the value owns is reachable from static storage, so the leak checker counts none of
// it. tools/check_layers.py refuses a plain function-local static object in the code a worker runs.
// Thread-safety: the making is a function-local static's (the first caller makes it, others wait);
// the value's own calls are as thread-safe as T's.
//
//     Registry& registry() {
//         static plat::Permanent<Registry> shared;
//         return *shared;
//     }
//     const std::string& name() {
//         static plat::Permanent<plat::Once<std::string>> name([] { return readName(); });
//         return name->get();
//     }

#include <new>
#include <type_traits>
#include <utility>

namespace plat {

template <class T> class Permanent {
public:
    // Makes the value from `arguments`, as `T(arguments...)` would.
    template <class... Arguments> explicit Permanent(Arguments&&... arguments) {
        ::new (static_cast<void*>(storage_)) T(std::forward<Arguments>(arguments)...);
    }
    Permanent(const Permanent&) = delete;
    Permanent& operator=(const Permanent&) = delete;

    T& get() { return *std::launder(reinterpret_cast<T*>(storage_)); }
    const T& get() const { return *std::launder(reinterpret_cast<const T*>(storage_)); }
    T& operator*() { return get(); }
    const T& operator*() const { return get(); }
    T* operator->() { return &get(); }
    const T* operator->() const { return &get(); }

private:
    alignas(T) unsigned char storage_[sizeof(T)];
};

}  // namespace plat
