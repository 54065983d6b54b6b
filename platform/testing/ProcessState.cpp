#include "platform/testing/ProcessState.h"

#include <initializer_list>

#include "platform/foundation/StaticResets.h"

namespace plat::testing {

namespace {
void run(std::initializer_list<detail::ResetStage> stages) {
    // Called outside the registry's lock: a reset may destroy values whose destructors unregister.
    for (const auto& reset : detail::staticResets(stages)) reset();
}
}  // namespace

void resetProcessState() {
    using detail::ResetStage;
    run({ResetStage::owners, ResetStage::values, ResetStage::frozen, ResetStage::queue});
}

void forgetFrozenValues() { run({detail::ResetStage::frozen}); }

}  // namespace plat::testing
