#include "platform/foundation/Env.h"

#include <atomic>

namespace plat {

namespace {
std::shared_ptr<Env>& slot() {
    static std::shared_ptr<Env> env = std::make_shared<Env>();
    return env;
}
}  // namespace

Env& Env::current() { return *std::atomic_load(&slot()); }

std::shared_ptr<Env> Env::install(std::shared_ptr<Env> env) {
    if (!env) env = std::make_shared<Env>();
    return std::atomic_exchange(&slot(), std::move(env));
}

}  // namespace plat
