#include "platform/foundation/Clock.h"
#include "platform/foundation/Env.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

// Installs `env` for the scope and puts the previous one back.
struct ScopedEnv {
    explicit ScopedEnv(std::shared_ptr<plat::Env> env) : previous(plat::Env::install(std::move(env))) {}
    ~ScopedEnv() { plat::Env::install(previous); }
    std::shared_ptr<plat::Env> previous;
};

TEST(Clock, FallsBackToTheSystemClock) {
    ScopedEnv scoped(std::make_shared<plat::Env>());
    double before = static_cast<double>(std::time(nullptr));
    plat::Date now = plat::now();
    EXPECT_GE(now, before);
    EXPECT_LT(now, before + 60);
    EXPECT_FALSE(plat::clock().isVirtual());
    EXPECT_EQ(plat::virtualClock(), nullptr);
}

TEST(Clock, VirtualClockStandsStillUntilMoved) {
    auto env = std::make_shared<plat::Env>();
    auto clock = std::make_shared<plat::VirtualClock>(1000.0);
    env->clock = clock;
    ScopedEnv scoped(env);

    EXPECT_EQ(plat::virtualClock(), clock.get());
    EXPECT_EQ(plat::now(), 1000.0);
    EXPECT_EQ(plat::now(), 1000.0);
    clock->advance(2.5);
    EXPECT_EQ(plat::now(), 1002.5);
    clock->set(50.0);
    EXPECT_EQ(plat::now(), 50.0);
    EXPECT_EQ(plat::VirtualClock().now(), plat::VirtualClock::kDefaultStart);
}

}  // namespace
