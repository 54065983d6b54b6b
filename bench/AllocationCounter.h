#pragma once
// Counts the heap allocations of the benchmark program: include it in exactly one source file of a
// benchmark program (it replaces the global operator new) and read `allocationCount()` around the
// code measured. The count is process-wide and relaxed: read it on the thread that runs the code.

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace vemo::bench {

inline std::atomic<std::size_t>& allocationCounter() {
    static std::atomic<std::size_t> counter{0};
    return counter;
}

inline std::size_t allocationCount() { return allocationCounter().load(std::memory_order_relaxed); }

}  // namespace vemo::bench

// Kept out of line: inlined into the callers, g++ would pair malloc with delete and warn.
__attribute__((noinline)) void* operator new(std::size_t size) {
    vemo::bench::allocationCounter().fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }
