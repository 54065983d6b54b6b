/*
 * Timers are driven here by a test clock that moves when a test advances it, so due times can be
 * checked exactly. A helper schedules one-shot timers whose callbacks append a tag and the elapsed
 * time to a shared log, and the tests compare that log after advancing or draining the loop. Weak
 * references taken beside it show when the loop lets go of a timer and its target.
 */
#include "platform/dispatch/MainLoop.h"
#include "platform/dispatch/MainQueue.h"
#include "platform/dispatch/Timer.h"
#include "platform/testing/TestEnv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using plat::MainLoop;
using plat::Ref;
using plat::Timer;
using plat::Weak;

class Target : public plat::Object {
public:
    std::string className() const override { return "Target"; }
};

// `env` is declared before `start` because members are initialised in declaration order, and
// `start` has to be read from the clock that the environment controls.
class TimerTest : public ::testing::Test {
protected:
    // A one-shot timer logging `tag` and the seconds since the test started when it fires.
    Ref<Timer> timer(double interval, const std::string& tag, Ref<plat::Object> target = nullptr) {
        // The logged number is in tenths of a second, cut to an integer: a timer firing 2.5 s
        // after `start` logs "b@25".
        return Timer::scheduled(interval, std::move(target), [this, tag] {
            log.push_back(tag + "@" + std::to_string(static_cast<int>((plat::now() - start) * 10)));
        });
    }

    plat::TestEnv env;
    plat::Date start = plat::now();
    std::vector<std::string> log;
};

TEST_F(TimerTest, FiresInDueOrderAtItsDueTime) {
    timer(3, "c");
    timer(1, "a");
    timer(2.5, "b");
    // Draining runs what is due without moving the clock, so the shortest timer, at 1 s, stays
    // pending.
    env.drain();
    EXPECT_TRUE(log.empty());
    env.advance(0.9);
    EXPECT_TRUE(log.empty());
    env.advance(5);
    EXPECT_EQ(log, (std::vector<std::string>{"a@10", "b@25", "c@30"}));
    // The clock ends at the full distance asked for, 0.9 + 5 = 5.9, not at the last due time of 3.
    EXPECT_EQ(plat::now(), start + 5.9);
}

TEST_F(TimerTest, EqualTimesFireInSchedulingOrder) {
    for (const char* tag : {"1", "2", "3", "4"}) timer(1, tag);
    env.advance(1);
    EXPECT_EQ(log, (std::vector<std::string>{"1@10", "2@10", "3@10", "4@10"}));
}

TEST_F(TimerTest, NeverFiresInsideTheCallThatScheduledIt) {
    auto zero = timer(0, "zero");
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(zero->isValid());
    plat::MainQueue::async([&] { log.push_back("block"); });
    env.drain();  // queued blocks first, then what is due
    EXPECT_EQ(log, (std::vector<std::string>{"block", "zero@0"}));
    EXPECT_FALSE(zero->isValid());
}

TEST_F(TimerTest, HoldsItsTargetUntilItFiresThenReleasesBoth) {
    auto target = std::make_shared<Target>();
    Weak<Target> weakTarget = target;
    // The temporary strong reference dies with this statement, so from here the loop's own hold is
    // what keeps the timer alive, and through it the target.
    Weak<Timer> weakTimer = timer(1, "fired", target);  // nobody else keeps the timer
    target.reset();
    EXPECT_FALSE(weakTarget.expired());
    EXPECT_FALSE(weakTimer.expired());

    env.advance(1);
    EXPECT_EQ(log, (std::vector<std::string>{"fired@10"}));
    EXPECT_TRUE(weakTarget.expired());
    EXPECT_TRUE(weakTimer.expired());
}

TEST_F(TimerTest, InvalidateReleasesTargetAndIsIdempotent) {
    auto target = std::make_shared<Target>();
    Weak<Target> weakTarget = target;
    Weak<Timer> weakTimer;
    {
        auto t = timer(1, "never", target);
        weakTimer = t;
        target.reset();
        t->invalidate();
        EXPECT_FALSE(t->isValid());
        EXPECT_TRUE(weakTarget.expired());
        t->invalidate();
    }
    EXPECT_TRUE(weakTimer.expired());
    // The loop must have dropped its entry at once, not merely marked it invalid until the due
    // time.
    EXPECT_EQ(MainLoop::scheduledCount(), 0u);
    env.advance(2);
    EXPECT_TRUE(log.empty());

    // The clock already stands at 2 s, so this one fires at 2.5 s and logs "once@25".
    auto fired = timer(0.5, "once");
    env.advance(1);
    fired->invalidate();  // after firing: no-op
    EXPECT_EQ(log, (std::vector<std::string>{"once@25"}));
}

TEST_F(TimerTest, RepeatingTimerInvalidatedFromItsOwnCallback) {
    auto target = std::make_shared<Target>();
    Weak<Target> weakTarget = target;
    int fires = 0;
    Weak<Timer> weakTimer;
    {
        Ref<Timer> repeating;
        // The callback reads `weakTimer` by reference, which is assigned after scheduling returns.
        // That works because a timer does not fire inside the scheduling call. Holding it weakly
        // keeps the callback from owning its own timer.
        repeating = Timer::scheduled(
            1, target,
            [&] {
                if (++fires == 3) weakTimer.lock()->invalidate();
            },
            true);
        weakTimer = repeating;
    }
    target.reset();
    env.advance(2.5);
    EXPECT_EQ(fires, 2);
    EXPECT_FALSE(weakTarget.expired());
    // The third firing, at 3 s, invalidates the timer, so the periods from 4 s to 12 s add nothing
    // to the count.
    env.advance(10);
    EXPECT_EQ(fires, 3);
    EXPECT_TRUE(weakTarget.expired());
    EXPECT_TRUE(weakTimer.expired());
}

TEST_F(TimerTest, RepeatingTimerSkipsMissedPeriods) {
    int fires = 0;
    auto repeating = Timer::scheduled(
        1, nullptr, [&] { ++fires; }, true);
    // The periods at 1, 2 and 3 s pass unserved. One firing stands for the three, and the next
    // date stays on the original grid at 4, not at 3.5 + 1.
    env.clock().advance(3.5);  // the clock jumps without the loop
    env.drain();
    EXPECT_EQ(fires, 1);
    EXPECT_EQ(repeating->fireDate(), start + 4);
    // The callback refers to the local `fires`, so the repeating timer is stopped before that
    // variable goes out of scope.
    repeating->invalidate();
}

TEST_F(TimerTest, TimerScheduledByATimerRunsWithinTheSameAdvance) {
    // The clock must stop at 1 s while the outer callback runs. The inner timer is then due at 1 +
    // 1 = 2 s and logs "inner@20"; a direct jump to 3 s would have given a later time.
    Timer::scheduled(1, nullptr, [&] {
        log.push_back("outer");
        timer(1, "inner");
    });
    env.advance(3);
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "inner@20"}));
}

}  // namespace
