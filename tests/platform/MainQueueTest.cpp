/*
 * Tests when and in what order queued blocks, timed callbacks and display passes run on the main
 * loop. Blocks may be queued from several threads, but they wait until the attached thread drains
 * the queue, advances the clock or runs the loop. The fixture's plat::TestEnv supplies a clock
 * that the tests move by hand and a console whose output they can read. Blocks append to a log,
 * and its final order is what gets compared. Hooks and handlers set on the loop outlast a single
 * call, so a test that sets one puts the old state back.
 */
#include "platform/dispatch/MainLoop.h"
#include "platform/dispatch/MainQueue.h"
#include "platform/foundation/Env.h"
#include "platform/testing/TestEnv.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using plat::MainLoop;
using plat::MainQueue;

class MainQueueTest : public ::testing::Test {
protected:
    plat::TestEnv env;
    std::vector<std::string> log;
};

TEST_F(MainQueueTest, AsyncIsDeferredAndFifoOnTheMainThread) {
    MainQueue::async([&] {
        log.push_back("a");
        // This block is queued while its parent is still running, so it lands behind "b", which is
        // already waiting.
        MainQueue::async([&] { log.push_back("a-inner"); });
        log.push_back("a-end");
    });
    MainQueue::async([&] { log.push_back("b"); });
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(MainLoop::pendingCount(), 2u);

    // The count includes the block queued during the drain, hence three although two were pending
    // before.
    EXPECT_EQ(MainLoop::drain(), 3u);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "a-end", "b", "a-inner"}));
    EXPECT_EQ(MainLoop::drain(), 0u);
}

TEST_F(MainQueueTest, AsyncFromBackgroundThreadsKeepsEachThreadsOrder) {
    constexpr int kPerThread = 200;
    std::vector<int> seen[2];
    std::thread first([&] {
        // `i` is captured by value because the loop is over by the time the block runs. The
        // vectors need no lock, since only the draining thread writes to them.
        for (int i = 0; i < kPerThread; ++i) MainQueue::async([&, i] { seen[0].push_back(i); });
    });
    std::thread second([&] {
        for (int i = 0; i < kPerThread; ++i) MainQueue::async([&, i] { seen[1].push_back(i); });
    });
    first.join();
    second.join();
    EXPECT_TRUE(seen[0].empty());  // nothing runs before the main thread drains

    // Both threads are joined, so all 400 blocks are queued and the count is exact. The order
    // between the two threads is open, so only the order within each is checked.
    EXPECT_EQ(MainLoop::drain(), 2u * kPerThread);
    for (auto& perThread : seen) {
        ASSERT_EQ(perThread.size(), static_cast<size_t>(kPerThread));
        for (int i = 0; i < kPerThread; ++i) EXPECT_EQ(perThread[i], i);
    }
}

TEST_F(MainQueueTest, MainThreadIsTheAttachedThread) {
    EXPECT_TRUE(MainQueue::isMainThread());
    // Starts as true so that the check below passes only if the thread really wrote its answer.
    bool backgroundIsMain = true;
    std::thread([&] {
        backgroundIsMain = MainQueue::isMainThread();
        MainQueue::executeOnMainThread([&] { log.push_back("from background"); });
    }).join();
    EXPECT_FALSE(backgroundIsMain);
    EXPECT_TRUE(log.empty());

    // On the main thread the block runs at once, ahead of the one from the background that is
    // still waiting in the queue.
    MainQueue::executeOnMainThread([&] { log.push_back("immediate"); });
    EXPECT_EQ(log, (std::vector<std::string>{"immediate"}));
    MainLoop::drain();
    EXPECT_EQ(log, (std::vector<std::string>{"immediate", "from background"}));

    MainLoop::detach();
    EXPECT_FALSE(MainQueue::isMainThread());
    // Attached again so that the detached state does not carry on past this test.
    MainLoop::attachToCurrentThread();
}

TEST_F(MainQueueTest, RunOneRunsExactlyOneBlock) {
    MainQueue::async([&] { log.push_back("1"); });
    MainQueue::async([&] { log.push_back("2"); });
    EXPECT_TRUE(MainLoop::runOne());
    EXPECT_EQ(log, (std::vector<std::string>{"1"}));
    EXPECT_TRUE(MainLoop::runOne());
    EXPECT_FALSE(MainLoop::runOne());
}

TEST_F(MainQueueTest, DisplayPassRunsAfterTheQueueEmptiesAndAgainWhenItQueuedWork) {
    int passes = 0;
    MainLoop::setDisplayPassHook([&] {
        log.push_back("display");
        // The first pass queues a block, which keeps the drain going and leads to a second pass.
        // That one queues nothing, so the drain ends.
        if (++passes == 1) MainQueue::async([&] { log.push_back("queued by layout"); });
    });
    MainQueue::async([&] { log.push_back("block"); });
    MainLoop::drain();
    // The hook refers to the local `passes`, so it has to be removed before this function returns.
    MainLoop::setDisplayPassHook(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"block", "display", "queued by layout", "display"}));
}

TEST_F(MainQueueTest, NestedDrainIsRefused) {
    std::string error;
    MainQueue::async([&] {
        // The error is caught inside the block; otherwise it would leave through the outer drain
        // and end the test there.
        try {
            MainLoop::drain();
        } catch (const std::logic_error& e) {
            error = e.what();
        }
    });
    MainLoop::drain();
    EXPECT_NE(error.find("inside the main loop"), std::string::npos);
}

TEST_F(MainQueueTest, ExceptionOfABlockLeavesDrainAndTheRestStaysQueued) {
    MainQueue::async([] { throw std::runtime_error("boom"); });
    MainQueue::async([&] { log.push_back("after"); });
    EXPECT_THROW(MainLoop::drain(), std::runtime_error);
    // The throwing block has already left the queue, so only the second one remains and the next
    // drain does not throw again.
    EXPECT_EQ(MainLoop::pendingCount(), 1u);
    MainLoop::drain();
    EXPECT_EQ(log, (std::vector<std::string>{"after"}));
}

TEST_F(MainQueueTest, WithoutTheTestHandlerAnEscapeIsLoggedAndTheLoopGoesOn) {
    // The setter returns the handler it replaces. The fixture's handler lets exceptions out of
    // drain, as the test above relies on, so it is set aside here and put back below.
    auto testHandler = MainLoop::setEscapedExceptionHandler({});  // the production default
    bool timerRan = false;
    MainQueue::async([] { throw std::runtime_error("boom"); });
    MainQueue::async([&] { log.push_back("after"); });
    // An int is no std::exception and has no message, so it is logged as being of unknown type.
    MainLoop::schedule(plat::now() + 1, [] { throw 42; });
    // Due at the same moment as the throwing callback and scheduled after it, so it shows that the
    // rest still fire.
    MainLoop::schedule(plat::now() + 1, [&] { timerRan = true; });
    EXPECT_NO_THROW(MainLoop::drain());
    EXPECT_NO_THROW(MainLoop::advance(1));
    MainLoop::setEscapedExceptionHandler(std::move(testHandler));
    EXPECT_EQ(log, (std::vector<std::string>{"after"}));
    EXPECT_TRUE(timerRan);
    EXPECT_EQ(env.console().take(),
              "MainLoop: a block let an exception escape: boom\n"
              "MainLoop: a block let an exception escape: an exception of unknown type\n");
}

TEST_F(MainQueueTest, RequireMainThreadReportsOnlyOffMainCalls) {
    std::vector<std::string> violations;
    // The handler writes to a local vector, so the previous one must be back in place before the
    // test ends. The off-main thread is joined before the vector is read.
    auto previous = plat::setMainThreadViolationHandler([&](const char* what) { violations.push_back(what); });
    plat::requireMainThread("on main");
    std::thread([] { plat::requireMainThread("off main"); }).join();
    plat::setMainThreadViolationHandler(previous);
#ifdef NDEBUG
    // With NDEBUG defined, not even the call off the main thread is reported.
    EXPECT_TRUE(violations.empty());
#else
    EXPECT_EQ(violations, (std::vector<std::string>{"off main"}));
#endif
}

TEST_F(MainQueueTest, ScheduledCallbacksFireInDueOrderWhenTheClockAdvances) {
    plat::Date start = plat::now();
    // Scheduled in the order 2, 1.5 and 1 seconds, so firing in order of registration would fail
    // the log check.
    MainLoop::schedule(start + 2, [&] { log.push_back("2s"); });
    auto cancelled = MainLoop::schedule(start + 1.5, [&] { log.push_back("cancelled"); });
    MainLoop::schedule(start + 1, [&] {
        log.push_back("1s");
        EXPECT_EQ(plat::now(), start + 1);  // the clock stops at each due time
        MainQueue::async([&] { log.push_back("block queued at 1s"); });
    });
    // cancel returns true only if it took out a waiting callback, so a second call with the same
    // id gives false.
    EXPECT_TRUE(MainLoop::cancel(cancelled));
    EXPECT_FALSE(MainLoop::cancel(cancelled));
    EXPECT_EQ(MainLoop::nextDueTime(), start + 1);

    // The clock has not moved, so a drain fires none of the scheduled callbacks.
    MainLoop::drain();
    EXPECT_TRUE(log.empty());
    // The clock goes to 1 s, where the callback and the block it queued both run, then to 2 s, and
    // finally to 5 s, where nothing is due.
    MainLoop::advance(5);
    EXPECT_EQ(log, (std::vector<std::string>{"1s", "block queued at 1s", "2s"}));
    EXPECT_EQ(plat::now(), start + 5);
    EXPECT_EQ(MainLoop::scheduledCount(), 0u);
}

TEST_F(MainQueueTest, AdvanceChecksItsArgumentAndNeedsAVirtualClock) {
    EXPECT_THROW(MainLoop::advance(-1), std::invalid_argument);
    // The default Env has no clock the loop can move, so a valid argument fails with logic_error,
    // not with invalid_argument.
    auto systemEnv = std::make_shared<plat::Env>();
    auto previous = plat::Env::install(systemEnv);
    EXPECT_THROW(MainLoop::advance(1), std::logic_error);
    plat::Env::install(previous);
}

TEST_F(MainQueueTest, RealTimeRunReturnsAfterStopFromABlock) {
    // The thread may post before or after run() starts to wait, and the result is the same: the
    // stop is itself a block queued behind "posted".
    std::thread poster([&] {
        MainQueue::async([&] { log.push_back("posted"); });
        MainQueue::async([] { MainLoop::stop(); });
    });
    MainLoop::run();  // wakes for the posted blocks, returns after the stop block
    poster.join();
    EXPECT_EQ(log, (std::vector<std::string>{"posted"}));
}

TEST_F(MainQueueTest, RealTimeRunFiresCallbacksOnceTheClockReachesThem) {
    MainLoop::schedule(plat::now() + 1, [&] {
        log.push_back("due");
        MainLoop::stop();
    });
    // The clock is moved by a block while run() is active, so the loop itself has to notice that
    // the callback has become due.
    std::thread poster([&] { MainQueue::async([&] { env.clock().advance(1); }); });
    MainLoop::run();
    poster.join();
    EXPECT_EQ(log, (std::vector<std::string>{"due"}));
}

// run() waiting in an outside event loop: after a wait whose events made no call into the platform
// (the source's count stayed), with nothing queued or due, it waits again without a drain, so no
// display pass runs; a call counted, a block queued, or a source that cannot count, drains.
TEST_F(MainQueueTest, RunDrainsAfterAWaitOnlyWhenItsEventsReachedThePlatform) {
    enum class Count { stays, moves, unknown };
    struct Case {
        const char* what;
        Count count;
        int queueBlockAtWait;  // 0: none
        int passes;  // display passes over the run: the first drain's, then one per drain
    };
    const Case cases[] = {
        {"four waits that reached nothing", Count::stays, 0, 1},
        {"four waits that each made a call", Count::moves, 0, 5},
        {"a source that cannot count", Count::unknown, 0, 5},
        {"a block queued in the second wait", Count::stays, 2, 2},
    };
    for (const Case& c : cases) {
        int passes = 0;
        int waits = 0;
        uint64_t calls = 0;
        MainLoop::setDisplayPassHook([&] { ++passes; });
        auto source = std::make_shared<MainLoop::EventSource>();
        // Stands in for an outside event loop. Four waits make up a run, and the fourth wait still
        // gets its drain after the stop: 1 first pass plus 4 gives the 5 expected above.
        source->wait = [&](std::optional<double>) {
            ++waits;
            if (c.count == Count::moves) ++calls;
            if (waits == c.queueBlockAtWait) MainQueue::async([&] { log.push_back("queued"); });
            if (waits == 4) MainLoop::stop();
        };
        // Left unset in the unknown case, where the loop cannot tell whether events made calls and
        // so drains after each wait.
        if (c.count != Count::unknown) source->platformCalls = [&] { return calls; };
        MainLoop::setEventSource(source);
        MainLoop::run();
        // The source and the hook refer to variables of this loop iteration, so both are removed
        // before it ends.
        MainLoop::setEventSource(nullptr);
        MainLoop::setDisplayPassHook(nullptr);
        EXPECT_EQ(waits, 4) << c.what;
        EXPECT_EQ(passes, c.passes) << c.what;
    }
    EXPECT_EQ(log, (std::vector<std::string>{"queued"}));
}

}  // namespace
