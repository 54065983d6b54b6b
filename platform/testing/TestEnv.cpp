#include "platform/testing/TestEnv.h"

#include "platform/dispatch/MainLoop.h"
#include "platform/foundation/Once.h"

namespace plat {

TestEnv::TestEnv(Date start)
    : env_(std::make_shared<Env>()),
      clock_(std::make_shared<VirtualClock>(start)),
      queues_(std::make_shared<ManualQueueFactory>()) {
    resetAllStaticsForTests();
    env_->clock = clock_;
    env_->queues = queues_;
    previous_ = Env::install(env_);
    MainLoop::resetForTests();
    MainLoop::attachToCurrentThread();
}

TestEnv::~TestEnv() {
    MainLoop::resetForTests();
    MainLoop::detach();
    Env::install(previous_);
}

size_t TestEnv::drain() { return MainLoop::drain(); }

void TestEnv::advance(double seconds) { MainLoop::advance(seconds); }

}  // namespace plat
