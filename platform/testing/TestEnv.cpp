/*
 * Builds a set of fakes, installs them as the process's Env, and undoes this on destruction. The
 * order matters at both ends, because the state reset and the loop work against whichever Env is
 * installed. Between the two, the test moves work along by hand with drain, advance and settle.
 */
#include "platform/testing/TestEnv.h"

#include "platform/dispatch/MainLoop.h"
#include "platform/testing/ProcessState.h"

namespace plat {

TestEnv::TestEnv(Options options)
    : env_(std::make_shared<Env>()),
      clock_(std::make_shared<VirtualClock>(options.start)),
      queues_(std::make_shared<ManualQueueFactory>()),
      fileSystem_(std::make_shared<MemoryFileSystem>("/Library")),
      http_(std::make_shared<FakeHttpTransport>()),
      reachability_(std::make_shared<FakeReachability>()),
      device_(std::make_shared<FakeDeviceInfo>()),
      console_(std::make_shared<CapturingConsoleSink>()),
      errorReporting_(std::make_shared<RecordingErrorReportingFactory>()),
      locale_(std::make_shared<LocaleSettings>(std::vector<std::string>{"en-US"}, "en_US", "UTC", "gregorian")),
      frameworks_(std::make_shared<FrameworkRegistry>()) {
    // The Env shares ownership of the fakes with this object, so replacing a field through env()
    // leaves the matching accessor returning the original fake.
    env_->clock = clock_;
    env_->queues = queues_;
    env_->fileSystem = fileSystem_;
    env_->http = http_;
    env_->reachability = reachability_;
    env_->device = device_;
    env_->console = console_;
    env_->errorReporting = errorReporting_;
    env_->locale = locale_;
    env_->frameworks = frameworks_;
    env_->libraryDir = fileSystem_->libraryDirectory();
    env_->sdkBundleDir = options.sdkBundleDir;
    if (!options.sdkBundleDir.empty()) fileSystem_->mirror(options.sdkBundleDir);

    // The Env that was installed before is kept, so that nested or successive environments can put
    // it back.
    previous_ = Env::install(env_);
    // After the install: statics recomputed on first use read the new Env.
    testing::resetProcessState();
    MainLoop::attachToCurrentThread();
    // An exception escaping code run by the loop fails the test: it leaves through drain/advance.
    previousEscapedHandler_ =
        MainLoop::setEscapedExceptionHandler([](std::exception_ptr escaped) { std::rethrow_exception(escaped); });
}

TestEnv::~TestEnv() {
    MainLoop::setEscapedExceptionHandler(std::move(previousEscapedHandler_));
    // Runs before the old Env returns, so state made during the test is torn down while the test's
    // fakes are still installed.
    testing::resetProcessState();
    MainLoop::detach();
    Env::install(previous_);
}

size_t TestEnv::drain() { return MainLoop::drain(); }

void TestEnv::advance(double seconds) { MainLoop::advance(seconds); }

size_t TestEnv::settle() {
    // Loops until a whole round runs nothing, since a completion may queue main-queue work. If the
    // first round runs 2 + 1 + 1 blocks and the second none, the result is 4. Work that always
    // queues more work keeps this from returning.
    size_t total = 0;
    for (;;) {
        size_t round = MainLoop::drain();
        round += queues_->runAll();
        round += http_->runAll();
        if (round == 0) return total;
        total += round;
    }
}

}  // namespace plat
