#pragma once
// A fresh, fully fake environment for one test. Construction resets every once-only static, installs
// a new plat::Env with a VirtualClock, a ManualQueueFactory and the other fakes, empties the main
// queue and makes the calling thread the main thread. Destruction empties the main queue again,
// detaches the loop and puts back the Env that was installed before.
// Use it as a member of a test fixture (or a local at the top of a test), on the test thread.
//
//     plat::TestEnv env;
//     plat::MainQueue::async([&] { ... });
//     env.drain();          // or plat::MainLoop::drain()
//     env.advance(1.0);     // moves the virtual clock, firing timers on the way
//     env.queues().runAll();

#include "platform/dispatch/ManualQueueFactory.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Env.h"

#include <cstddef>
#include <memory>

namespace plat {

class TestEnv {
public:
    explicit TestEnv(Date start = VirtualClock::kDefaultStart);
    ~TestEnv();
    TestEnv(const TestEnv&) = delete;
    TestEnv& operator=(const TestEnv&) = delete;

    Env& env() { return *env_; }
    VirtualClock& clock() { return *clock_; }
    ManualQueueFactory& queues() { return *queues_; }

    // MainLoop::drain() / MainLoop::advance(seconds).
    size_t drain();
    void advance(double seconds);

private:
    std::shared_ptr<Env> env_;
    std::shared_ptr<Env> previous_;
    std::shared_ptr<VirtualClock> clock_;
    std::shared_ptr<ManualQueueFactory> queues_;
};

}  // namespace plat
