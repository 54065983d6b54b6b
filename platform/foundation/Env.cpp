/*
 * Keeps the process-wide Env pointer, which starts at an Env with no pieces set; callers get a
 * reference that shares no ownership.
 */
#include "platform/foundation/Env.h"

#include "platform/foundation/InstalledEnv.h"
#include "platform/foundation/Permanent.h"

#include <atomic>

namespace plat {

std::shared_ptr<Env>& detail::installedEnv() {
    static plat::Permanent<std::shared_ptr<Env>> env(std::make_shared<Env>());
    return *env;
}

Env& Env::current() { return *std::atomic_load(&detail::installedEnv()); }

}  // namespace plat
