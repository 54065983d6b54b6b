#pragma once
// A fixed environment for the payment-description tests: a virtual clock, English, the Paris time
// zone with a non-Gregorian device calendar (the library must not depend on it), the SDK bundle of
// the source tree, and every once-only static reset. Restores the previous environment on exit.

#include "platform/foundation/Clock.h"
#include "platform/foundation/Env.h"
#include "platform/foundation/LocaleSettings.h"
#include "platform/foundation/Once.h"
#include "platform/testing/ProcessState.h"

#include <memory>
#include <string>
#include <vector>

namespace vemo::testing {

class DescriptionTestEnv {
public:
    explicit DescriptionTestEnv(plat::Date start = plat::VirtualClock::kDefaultStart) {
        plat::testing::forgetFrozenValues();
        env_ = std::make_shared<plat::Env>();
        clock_ = std::make_shared<plat::VirtualClock>(start);
        env_->clock = clock_;
        env_->locale =
            std::make_shared<plat::LocaleSettings>(std::vector<std::string>{"en"}, "en_US", "Europe/Paris", "japanese");
        env_->sdkBundleDir = VEMO_BUNDLE_SOURCE_DIR;
        previous_ = plat::Env::install(env_);
    }
    ~DescriptionTestEnv() {
        plat::Env::install(previous_);
        plat::testing::forgetFrozenValues();
    }
    DescriptionTestEnv(const DescriptionTestEnv&) = delete;
    DescriptionTestEnv& operator=(const DescriptionTestEnv&) = delete;

    plat::Env& env() { return *env_; }
    plat::VirtualClock& clock() { return *clock_; }

private:
    std::shared_ptr<plat::Env> env_;
    std::shared_ptr<plat::Env> previous_;
    std::shared_ptr<plat::VirtualClock> clock_;
};

}  // namespace vemo::testing
