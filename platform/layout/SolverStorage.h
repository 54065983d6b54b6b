#pragma once
// The allocator of the simplex solver's cell buffers (internal to SimplexSolver): a vector grown
// with it leaves its new elements as they come from memory (default-initialised), so a buffer
// sized for a merge's output is not filled first only to be written over. Only for types whose
// default initialisation does nothing. Pure code; one thread at a time.

#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace plat::layout {

template <class T> class SolverStorage : public std::allocator<T> {
public:
    template <class U> struct rebind { using other = SolverStorage<U>; };

    SolverStorage() = default;
    template <class U> SolverStorage(const SolverStorage<U>&) noexcept {}

    template <class U> void construct(U* place) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(place)) U;
    }
    template <class U, class... Args> void construct(U* place, Args&&... args) {
        ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
    }
};

}  // namespace plat::layout
