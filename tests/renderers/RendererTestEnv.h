#pragma once
// The renderers' test environment: a fresh plat::TestEnv (virtual clock, manual queues, en_US,
// the source tree's SDK bundle) with error reporting started on the recording client, and the
// recorded events read back by logger.

#include "platform/testing/RecordingErrorReporting.h"
#include "platform/testing/TestEnv.h"
#include "sdk/Util/ErrorTracker.h"

#include <string>
#include <vector>

namespace vemo::rendertest {

class RendererTestEnv : public plat::TestEnv {
public:
    explicit RendererTestEnv(plat::TestEnv::Options options = {}) : plat::TestEnv(options) {
        ErrorTracker::initErrorTracker("69876357:testpublickey_DEMOPUBLICKEY95me92597fd28tGD4r5");
    }

    std::vector<plat::ErrorEvent> events() const {
        auto client = const_cast<RendererTestEnv*>(this)->errorReporting().lastClient();
        return client ? client->events() : std::vector<plat::ErrorEvent>{};
    }
    // The events whose logger starts with `loggerPrefix` (a renderer logs as "<Class: 0x…>").
    std::vector<plat::ErrorEvent> eventsOf(const std::string& loggerPrefix) const {
        std::vector<plat::ErrorEvent> out;
        for (auto& event : events()) {
            if (event.logger.rfind(loggerPrefix, 0) == 0) out.push_back(event);
        }
        return out;
    }
};

}  // namespace vemo::rendertest
