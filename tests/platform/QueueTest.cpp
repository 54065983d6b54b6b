/*
 * Checks the three kinds of queue behind the dispatch layer: ConcurrentQueue, whose barriers
 * exclude each other, serial queues that run on a worker thread, and ManualQueue, which runs
 * blocks only when a test asks. Work sent to the main queue waits until TestEnv::drain runs it, so
 * tests can look at the state before and after. In the threaded tests an empty sync is the usual
 * meeting point: once it returns, the blocks queued earlier have finished and their results can be
 * read. The last test shows how plat::queues() picks its factory from the installed Env.
 */
#include "platform/dispatch/ConcurrentQueue.h"
#include "platform/dispatch/MainLoop.h"
#include "platform/dispatch/MainQueue.h"
#include "platform/dispatch/ThreadQueueFactory.h"
#include "platform/foundation/Env.h"
#include "platform/testing/ManualQueueFactory.h"
#include "platform/testing/TestEnv.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using plat::ConcurrentQueue;
using plat::ManualQueue;
using plat::Qos;

// --- barrier queue -------------------------------------------------------------------------------

TEST(ConcurrentQueue, BarrierReturnsTheBodysValueAndRethrows) {
    ConcurrentQueue queue("com.vemo-network.sdk");
    EXPECT_EQ(queue.label(), "com.vemo-network.sdk");
    EXPECT_EQ(queue.syncBarrier([] { return 42; }), 42);
    // The explicit template argument makes the result a std::string, although the lambda returns a
    // string literal.
    EXPECT_EQ(queue.syncBarrier<std::string>([] { return "typed"; }), "typed");
    std::function<int()> stored = [] { return 5; };
    // A stored, named callable is accepted as well as a temporary lambda.
    EXPECT_EQ(queue.syncBarrier(stored), 5);
    EXPECT_THROW(queue.syncBarrier([]() -> int { throw std::runtime_error("refused"); }), std::runtime_error);
    // The lock was released by the throw: the next barrier runs.
    bool ran = false;
    queue.syncBarrier([&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST(ConcurrentQueue, BodiesNeverOverlap) {
    ConcurrentQueue queue("barrier");
    std::atomic<int> inside{0};
    std::atomic<int> overlaps{0};
    long total = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 500; ++i)
                queue.syncBarrier([&] {
                    // fetch_add gives the count before the addition, so anything but 0 means
                    // another body was inside at that moment.
                    if (inside.fetch_add(1) != 0) ++overlaps;
                    ++total;  // unguarded on purpose: the barrier is the guard
                    inside.fetch_sub(1);
                });
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(overlaps.load(), 0);
    // 4 threads times 500 rounds. An overlap could lose an increment of the plain long and leave
    // the total short.
    EXPECT_EQ(total, 2000);
}

TEST(ConcurrentQueue, NestedBarrierThrowsInsteadOfDeadlocking) {
    ConcurrentQueue queue("barrier");
    // The inner call throws inside the outer body, and the exception then leaves through the outer
    // barrier.
    EXPECT_THROW(queue.syncBarrier([&] { queue.syncBarrier([] {}); }), std::logic_error);
}

TEST(ConcurrentQueue, MainThreadBarrierDoesNotWaitForTheMainQueue) {
    plat::TestEnv env;
    ConcurrentQueue queue("barrier");
    std::vector<std::string> log;
    queue.syncBarrier([&] {
        // Only queues the block, so it cannot run inside the barrier; drain runs it later.
        plat::MainQueue::async([&] { log.push_back("continued on main"); });
        log.push_back("barrier");
    });
    EXPECT_EQ(log, (std::vector<std::string>{"barrier"}));
    env.drain();
    EXPECT_EQ(log, (std::vector<std::string>{"barrier", "continued on main"}));
}

// --- worker-thread serial queues ------------------------------------------------------------------

TEST(ThreadSerialQueue, RunsInOrderOffTheMainThreadAndSyncWaits) {
    plat::TestEnv env;  // makes the test thread the main thread
    plat::ThreadQueueFactory factory;
    auto queue = factory.makeSerial("com.vemo.download.background", Qos::Background);
    EXPECT_EQ(queue->label(), "com.vemo.download.background");
    EXPECT_EQ(queue->qos(), Qos::Background);

    // Needs no lock: only the queue's blocks write it, one at a time, and the test reads it after
    // sync has returned.
    std::vector<int> order;
    std::atomic<int> onMain{0}, notCurrent{0};
    for (int i = 0; i < 100; ++i)
        queue->async([&, i] {
            order.push_back(i);
            if (plat::MainQueue::isMainThread()) ++onMain;
            if (!queue->isCurrent()) ++notCurrent;
        });
    queue->sync([] {});  // after the blocks queued before it
    // Stops here on a wrong size, so the loop below never indexes past the end.
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
    EXPECT_EQ(onMain.load(), 0);
    EXPECT_EQ(notCurrent.load(), 0);
    EXPECT_FALSE(queue->isCurrent());
}

TEST(ThreadSerialQueue, SyncRethrowsAndRefusesToWaitForItself) {
    plat::ThreadQueueFactory factory;
    auto queue = factory.makeSerial("q");
    EXPECT_THROW(queue->sync([] { throw std::runtime_error("boom"); }), std::runtime_error);
    bool refused = false;
    // The inner sync would wait for a block that cannot start until the outer one ends. The error
    // is caught inside the block, so the outer sync returns normally and refused can be read.
    queue->sync([&] {
        try {
            queue->sync([] {});
        } catch (const std::logic_error&) {
            refused = true;
        }
    });
    EXPECT_TRUE(refused);
}

TEST(ThreadSerialQueue, CompletionHopsToMainAfterThePrivateQueue) {
    plat::TestEnv env;
    plat::ThreadQueueFactory factory;
    auto queue = factory.makeSerial("session");
    std::vector<std::string> log;  // touched only on main
    std::atomic<bool> ranOnQueue{false};
    queue->async([&] {
        ranOnQueue = queue->isCurrent();
        plat::MainQueue::async([&] { log.push_back("completion on main"); });
    });
    // Waits for the private queue only. The completion is then already on the main queue but has
    // not run, which is why log is still empty.
    queue->sync([] {});
    EXPECT_TRUE(ranOnQueue);
    EXPECT_TRUE(log.empty());
    env.drain();
    EXPECT_EQ(log, (std::vector<std::string>{"completion on main"}));
}

TEST(ThreadSerialQueue, ReleasingTheQueueRunsWhatWasQueued) {
    plat::ThreadQueueFactory factory;
    // Declared outside the inner scope because the blocks still use it while the queue is being
    // released.
    std::atomic<int> ran{0};
    {
        auto queue = factory.makeSerial("short-lived");
        for (int i = 0; i < 50; ++i) queue->async([&] { ++ran; });
    }  // joins the worker after the queued blocks
    EXPECT_EQ(ran.load(), 50);
}

TEST(ThreadSerialQueue, ReleasedByItsOwnBlock) {
    plat::ThreadQueueFactory factory;
    auto queue = factory.makeSerial("self-releasing");
    // A promise cannot be copied, so the test and the block share one; it lives until both have
    // let go of it.
    auto released = std::make_shared<std::promise<void>>();
    std::future<void> done = released->get_future();
    // Taken before the move below, which leaves queue empty.
    auto* raw = queue.get();
    // The block owns the queue it runs on. It has to be mutable so that it can reset its captured
    // reference.
    raw->async([queue = std::move(queue), released]() mutable {
        queue.reset();  // last reference goes on the worker itself
        released->set_value();
    });
    // Blocks until the worker has got past the reset; a worker that tried to join itself there
    // would not reach set_value.
    done.get();
}

// --- manual queues for tests ----------------------------------------------------------------------

TEST(ManualQueue, RunsOnlyWhenTold) {
    ManualQueue queue("manual", Qos::Utility);
    std::vector<int> order;
    queue.async([&] {
        order.push_back(1);
        queue.async([&] { order.push_back(3); });
    });
    queue.async([&] { order.push_back(2); });
    // Two, not three: the block that appends 3 is queued only when the first one runs.
    EXPECT_EQ(queue.pendingCount(), 2u);
    EXPECT_TRUE(order.empty());

    EXPECT_TRUE(queue.runOne());
    EXPECT_EQ(order, (std::vector<int>{1}));
    EXPECT_EQ(queue.runAll(), 2u);  // includes the block queued meanwhile
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(queue.runOne());

    queue.async([&] { order.push_back(4); });
    // Drops the waiting block without running it, so 4 is never appended.
    queue.clear();
    EXPECT_EQ(queue.pendingCount(), 0u);
}

TEST(ManualQueue, SyncRunsTheWaitingBlocksFirstAndMarksTheQueueCurrent) {
    ManualQueue queue("manual");
    std::vector<std::string> log;
    queue.async([&] { log.push_back("queued"); });
    // isCurrent is asked from inside the block, as the queue is current only while it runs one.
    queue.sync([&] { log.push_back(queue.isCurrent() ? "sync on queue" : "sync elsewhere"); });
    EXPECT_EQ(log, (std::vector<std::string>{"queued", "sync on queue"}));
    EXPECT_THROW(queue.sync([&] { queue.sync([] {}); }), std::logic_error);
}

TEST(ManualQueue, ExceptionLeavesRunOneAndKeepsTheRest) {
    ManualQueue queue("manual");
    queue.async([] { throw std::runtime_error("boom"); });
    queue.async([] {});
    EXPECT_THROW(queue.runOne(), std::runtime_error);
    // The throwing block was taken off the queue before the exception left, so only the empty one
    // still waits.
    EXPECT_EQ(queue.pendingCount(), 1u);
}

TEST(ManualQueueFactory, FindsQueuesByLabelAndRunsThemAll) {
    plat::ManualQueueFactory factory;
    auto first = factory.makeSerial("session");
    auto other = factory.makeSerial("download");
    auto second = factory.makeSerial("session");
    EXPECT_NE(first, second);  // a new queue on every call

    EXPECT_EQ(factory.find("session").size(), 2u);
    // With two queues under one label, latest gives the one made last, while find gives both.
    EXPECT_EQ(factory.latest("session"), second);
    EXPECT_EQ(factory.latest("missing"), nullptr);
    EXPECT_EQ(factory.serialQueues().size(), 3u);

    std::vector<std::string> log;
    first->async([&] {
        log.push_back("first");
        other->async([&] { log.push_back("other, queued by first"); });
    });
    EXPECT_EQ(factory.pendingCount(), 1u);
    // Counts the block that first adds to other during the run, so 1 pending block becomes 2 run.
    EXPECT_EQ(factory.runAll(), 2u);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "other, queued by first"}));

    auto barrier = factory.makeConcurrent("com.vemo-network.sdk");
    EXPECT_EQ(factory.concurrentQueues().size(), 1u);
    EXPECT_EQ(barrier->syncBarrier([] { return 7; }), 7);
}

TEST(QueueFactory, InstalledFactoryOrWorkerThreads) {
    {
        plat::TestEnv env;
        auto queue = plat::queues().makeSerial("from env");
        EXPECT_EQ(env.queues().latest("from env"), queue);
    }
    // An Env with nothing set falls back to worker threads. install returns the Env it replaced,
    // which must be put back below so that later tests do not run with this one.
    auto previous = plat::Env::install(std::make_shared<plat::Env>());
    EXPECT_NE(dynamic_cast<plat::ThreadQueueFactory*>(&plat::queues()), nullptr);
    plat::Env::install(previous);
}

}  // namespace
