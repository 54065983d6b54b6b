#pragma once
// A fresh, fully fake environment for one test. Construction installs a new plat::Env holding:
//   clock          VirtualClock (starts at `Options::start`)
//   queues         ManualQueueFactory (serial queues run when the test says)
//   fileSystem     MemoryFileSystem, Library folder "/Library", reads of the SDK bundle fall through
//                  to the real bundle directory
//   http           FakeHttpTransport (scripted, completes on its own queue)
//   reachability   FakeReachability (reachable)
//   device         FakeDeviceInfo ("Linux", "6.1.0-13-amd64", "x86_64")
//   console        CapturingConsoleSink
//   errorReporting RecordingErrorReportingFactory
//   locale         LocaleSettings: languages {"en-US"}, locale "en_US", time zone "UTC", gregorian
//   frameworks     an empty FrameworkRegistry (register fake frameworks on it)
//   sdkBundleDir   the source tree's SDK bundle (test programs define VEMO_BUNDLE_SOURCE_DIR)
// It then puts every process-wide state back (plat::testing::resetProcessState(): the main queue
// emptied, every class-wide state and once-only static fresh, so they are made again from the new
// Env), makes the calling thread the main thread and makes the loop rethrow what escapes its blocks
// (so it leaves through drain/advance/settle and fails the test). Destruction puts the process-wide
// state back again, detaches the loop and puts back the Env and the escaped-exception handler that
// were installed before.
// Every fake can be replaced (or a field emptied) through `env()` before the code under test runs.
// Use it as a member of a test fixture (or a local at the top of a test), on the test thread.
//
//     plat::TestEnv env;
//     plat::MainQueue::async([&] { ... });
//     env.drain();            // MainLoop::drain()
//     env.advance(1.0);       // moves the virtual clock, firing timers on the way
//     env.queues().runAll();  // background and callback queues
//     env.http().runAll();    // pending HTTP completions

#include "platform/dispatch/MainLoop.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/Env.h"
#include "platform/foundation/FrameworkRegistry.h"
#include "platform/foundation/LocaleSettings.h"
#include "platform/testing/FakeDeviceInfo.h"
#include "platform/testing/FakeHttpTransport.h"
#include "platform/testing/FakeReachability.h"
#include "platform/testing/ManualQueueFactory.h"
#include "platform/testing/MemoryFileSystem.h"
#include "platform/testing/RecordingErrorReporting.h"

#include <cstddef>
#include <memory>
#include <string>

#ifdef VEMO_BUNDLE_SOURCE_DIR
#define VEMO_TEST_ENV_BUNDLE_DIR VEMO_BUNDLE_SOURCE_DIR
#else
#define VEMO_TEST_ENV_BUNDLE_DIR ""
#endif

namespace plat {

class TestEnv {
public:
    struct Options {
        Date start = VirtualClock::kDefaultStart;
        // Empty: no SDK bundle (Env::sdkBundleDir stays empty).
        std::string sdkBundleDir = VEMO_TEST_ENV_BUNDLE_DIR;
    };

    TestEnv() : TestEnv(Options()) {}
    explicit TestEnv(Options options);
    ~TestEnv();
    TestEnv(const TestEnv&) = delete;
    TestEnv& operator=(const TestEnv&) = delete;

    Env& env() { return *env_; }
    VirtualClock& clock() { return *clock_; }
    ManualQueueFactory& queues() { return *queues_; }
    MemoryFileSystem& fileSystem() { return *fileSystem_; }
    FakeHttpTransport& http() { return *http_; }
    FakeReachability& reachability() { return *reachability_; }
    FakeDeviceInfo& device() { return *device_; }
    CapturingConsoleSink& console() { return *console_; }
    RecordingErrorReportingFactory& errorReporting() { return *errorReporting_; }
    LocaleSettings& locale() { return *locale_; }
    FrameworkRegistry& frameworks() { return *frameworks_; }

    // MainLoop::drain() / MainLoop::advance(seconds).
    size_t drain();
    void advance(double seconds);
    // Runs the main queue, the manual queues and the HTTP completions until none has work left
    // (each may queue work on the others); returns how many blocks ran. The clock stays put.
    size_t settle();

private:
    std::shared_ptr<Env> env_;
    std::shared_ptr<Env> previous_;
    std::shared_ptr<VirtualClock> clock_;
    std::shared_ptr<ManualQueueFactory> queues_;
    std::shared_ptr<MemoryFileSystem> fileSystem_;
    std::shared_ptr<FakeHttpTransport> http_;
    std::shared_ptr<FakeReachability> reachability_;
    std::shared_ptr<FakeDeviceInfo> device_;
    std::shared_ptr<CapturingConsoleSink> console_;
    std::shared_ptr<RecordingErrorReportingFactory> errorReporting_;
    std::shared_ptr<LocaleSettings> locale_;
    std::shared_ptr<FrameworkRegistry> frameworks_;
    MainLoop::EscapedExceptionHandler previousEscapedHandler_;
};

}  // namespace plat
