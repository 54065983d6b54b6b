#include "platform/display/LoopGuard.h"

#include <new>
#include <string>

#include "platform/foundation/Console.h"

namespace plat::display {

void logDropped(const char* where) noexcept {
    const char* kind = "an exception";
    try {
        throw;
    } catch (const std::bad_alloc&) {
        kind = "out of memory";
    } catch (const std::exception&) {
        kind = "a standard exception";
    } catch (...) {
        kind = "an exception of another kind";
    }
    try {
        Console::print({std::string("Display: ") + where + " failed (" + kind + "); dropped"});
    } catch (...) {  // NOLINT: the console itself failed (out of memory); nothing is left to tell
        return;
    }
}

}  // namespace plat::display
