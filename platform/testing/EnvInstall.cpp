// The test hook that replaces the platform's environment: in the testing layer, so that no shipped
// object holds it.
#include <atomic>

#include "platform/foundation/Env.h"
#include "platform/foundation/InstalledEnv.h"

namespace plat {

std::shared_ptr<Env> Env::install(std::shared_ptr<Env> env) {
    if (!env) env = std::make_shared<Env>();
    return std::atomic_exchange(&detail::installedEnv(), std::move(env));
}

}  // namespace plat
