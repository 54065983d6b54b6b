#include "platform/display/LoopGuard.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <typeinfo>

#include "platform/foundation/Console.h"

namespace plat::display {

namespace {

std::atomic<uint64_t> calls{0};

// The type of the exception being handled, as written in the source ("std::bad_alloc").
std::string currentExceptionType() {
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (!type) return "an exception of unknown type";
    int status = 0;
    char* readable = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : type->name();
    std::free(readable);
    return name;
}

}  // namespace

void countPlatformCall() noexcept { calls.fetch_add(1, std::memory_order_relaxed); }

uint64_t platformCalls() noexcept { return calls.load(std::memory_order_relaxed); }

void logDropped(const char* where) noexcept {
    try {
        Console::print({std::string("Display: ") + where + " failed (" + currentExceptionType() + "); dropped"});
    } catch (...) {  // NOLINT: the console itself failed (out of memory); nothing is left to tell
        return;
    }
}

}  // namespace plat::display
