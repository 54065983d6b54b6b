#pragma once
// Where the installed environment (Env::current) is kept. Hidden: the testing layer's
// `Env::install`, linked into the same program, replaces it; no shared object exports it.

#include <memory>

#include "platform/foundation/Env.h"

namespace plat::detail {

std::shared_ptr<Env>& installedEnv();

}  // namespace plat::detail
