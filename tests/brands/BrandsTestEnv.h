#pragma once
// A fake environment for the brand tests: virtual clock and manual queues (TestEnv), an in-memory
// Library folder that also reads the SDK bundle's files, a scripted HTTP transport, and error
// reporting into a recorder whose events the tests read.

#include "platform/foundation/Env.h"
#include "platform/foundation/Once.h"
#include "platform/testing/FakeHttpTransport.h"
#include "platform/testing/MemoryFileSystem.h"
#include "platform/testing/RecordingErrorReporting.h"
#include "platform/testing/TestEnv.h"
#include "sdk/Scheduler/BinRangeScheduler.h"
#include "sdk/Util/ErrorTracker.h"

#include <memory>
#include <string>
#include <vector>

namespace vemo::testing_brands {

class BrandsTestEnv {
public:
    explicit BrandsTestEnv(std::string bundleDir = VEMO_BUNDLE_SOURCE_DIR)
        : env(options(std::move(bundleDir))),
          fs(&env.fileSystem()),
          http(&env.http()),
          reporting(&env.errorReporting()) {
        ErrorTracker::initErrorTracker(kPublicKey);
    }

    // Every event sent since the environment was made.
    std::vector<plat::ErrorEvent> events() const {
        auto client = reporting->lastClient();
        return client ? client->events() : std::vector<plat::ErrorEvent>{};
    }

    std::string libraryFile() const { return "/Library/BINRangeFile.json"; }

    static constexpr const char* kPublicKey = "12345678:testpublickey_brands0123456789";

    plat::TestEnv env;
    plat::MemoryFileSystem* fs;
    plat::FakeHttpTransport* http;
    plat::RecordingErrorReportingFactory* reporting;

private:
    static plat::TestEnv::Options options(std::string bundleDir) {
        plat::TestEnv::Options o;
        o.sdkBundleDir = std::move(bundleDir);
        return o;
    }
};
};
