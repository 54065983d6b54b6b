#pragma once
// Fixture of the core tests: a fresh fake environment with set preferred languages and locale, a
// capturing console and a recording error-reporting factory; the SDK bundle is the source tree's
// unless a test installs a TempBundle.

#include "platform/foundation/Console.h"
#include "platform/foundation/Env.h"
#include "platform/foundation/LocaleSettings.h"
#include "platform/testing/ProcessState.h"
#include "platform/testing/RecordingErrorReporting.h"
#include "platform/testing/TestEnv.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vemo::test {

class CoreFixture : public ::testing::Test {
protected:
    CoreFixture() {
        env.env().sdkBundleDir = VEMO_BUNDLE_SOURCE_DIR;
        env.env().mainBundleDir = std::string(VEMO_TEST_FIXTURES_DIR) + "/bundles/EmptyApp.bundle";
        env.env().locale = locale;
        env.env().console = console;
        env.env().errorReporting = reporting;
        plat::testing::forgetFrozenValues();
    }

    void setLanguages(std::vector<std::string> languages) { locale->setPreferredLanguages(std::move(languages)); }

    plat::TestEnv env;
    std::shared_ptr<plat::LocaleSettings> locale =
        std::make_shared<plat::LocaleSettings>(std::vector<std::string>{"en-US"}, "en_US", "UTC");
    std::shared_ptr<plat::CapturingConsoleSink> console = std::make_shared<plat::CapturingConsoleSink>();
    std::shared_ptr<plat::RecordingErrorReportingFactory> reporting =
        std::make_shared<plat::RecordingErrorReportingFactory>();
};

}  // namespace vemo::test
