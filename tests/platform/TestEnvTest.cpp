/*
 * Checks that a TestEnv installs its fakes as the current Env for as long as it lives, and then
 * puts back the earlier one. It also starts frozen values afresh and makes the test thread the
 * main thread. The second test follows work that hops between queues until settle finds nothing
 * left to run.
 */
#include "platform/dispatch/MainQueue.h"
#include "platform/foundation/Once.h"
#include "platform/testing/TestEnv.h"

#include <gtest/gtest.h>

namespace {

TEST(TestEnv, InstallsFakesAndRestoresThePreviousEnv) {
    // Kept as an address, so the check after the scope proves that the very same Env is back, not
    // an equal one.
    plat::Env* before = &plat::Env::current();
    int computed = 0;
    plat::Once<int> frozen([&] { return ++computed; });
    EXPECT_EQ(frozen.get(), 1);
    {
        plat::TestEnv env;
        EXPECT_EQ(&plat::Env::current(), &env.env());
        // computed went from 1 to 2, so creating the TestEnv discarded the frozen value and the
        // function ran again.
        EXPECT_EQ(frozen.get(), 2);  // statics start afresh
        EXPECT_EQ(&plat::clock(), &env.clock());
        EXPECT_EQ(plat::now(), plat::VirtualClock::kDefaultStart);
        EXPECT_EQ(&plat::queues(), &env.queues());
        EXPECT_EQ(env.env().fileSystem.get(), &env.fileSystem());
        EXPECT_EQ(env.env().http.get(), &env.http());
        EXPECT_EQ(env.env().reachability.get(), &env.reachability());
        EXPECT_EQ(env.env().device.get(), &env.device());
        EXPECT_EQ(env.env().console.get(), &env.console());
        EXPECT_EQ(env.env().errorReporting.get(), &env.errorReporting());
        EXPECT_EQ(env.env().locale.get(), &env.locale());
        EXPECT_EQ(env.env().frameworks.get(), &env.frameworks());
        EXPECT_EQ(env.locale().preferredLanguages(), (std::vector<std::string>{"en-US"}));
        EXPECT_EQ(env.env().sdkBundleDir, VEMO_BUNDLE_SOURCE_DIR);
        EXPECT_TRUE(plat::MainQueue::isMainThread());
        // Never drained on purpose: if the block outlived this TestEnv, a later drain would run it
        // and fail the test.
        plat::MainQueue::async([] { FAIL() << "dropped at tear-down"; });
    }
    EXPECT_EQ(&plat::Env::current(), before);
    EXPECT_FALSE(plat::MainQueue::isMainThread());

    plat::TestEnv next(plat::TestEnv::Options{.start = 100, .sdkBundleDir = ""});
    EXPECT_EQ(plat::now(), 100);
    // A count of 0 shows that nothing was carried over into the new environment.
    EXPECT_EQ(next.drain(), 0u);  // the previous test's block is gone
    EXPECT_TRUE(next.env().sdkBundleDir.empty());
}

TEST(TestEnv, SettleRunsEveryQueueUntilQuiet) {
    plat::TestEnv env;
    std::vector<std::string> log;
    auto background = plat::queues().makeSerial("background");
    plat::MainQueue::async([&] {
        log.push_back("main");
        background->async([&] {
            log.push_back("background");
            plat::MainQueue::async([&] { log.push_back("main again"); });
        });
    });
    // Each block queues the next only when it runs, so one pass over the queues is not enough:
    // main, background, then main again makes 3.
    EXPECT_EQ(env.settle(), 3u);
    EXPECT_EQ(log, (std::vector<std::string>{"main", "background", "main again"}));
}

}  // namespace
