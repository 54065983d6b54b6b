// The test hook that resets every Once: in the testing layer, so that no shipped object holds it.
#include "platform/foundation/Once.h"
#include "platform/foundation/StaticResets.h"

namespace plat {

void resetAllStaticsForTests() {
    // Called outside the list's lock: a reset may destroy values whose destructors unregister Onces.
    for (const auto& reset : detail::staticResets()) reset();
}

}  // namespace plat
