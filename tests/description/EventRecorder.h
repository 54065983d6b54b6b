#pragma once
// Records the error events the library sends during a test: installs a recording error-reporting
// factory in the test's environment and starts error reporting, so every event that the library's
// error tracker builds lands in the recording client.

#include "platform/testing/RecordingErrorReporting.h"
#include "sdk/Util/ErrorTracker.h"
#include "tests/description/DescriptionTestEnv.h"

#include <memory>
#include <string>
#include <vector>

namespace vemo::testing {

class EventRecorder {
public:
    explicit EventRecorder(DescriptionTestEnv& env)
        : factory_(std::make_shared<plat::RecordingErrorReportingFactory>()) {
        env.env().errorReporting = factory_;
        ErrorTracker::initErrorTracker("69876357:testpublickey_DEMOPUBLICKEY95me92597fd28tGD4r5");
        client_ = factory_->lastClient();
    }

    bool active() const { return client_ != nullptr; }

    std::vector<plat::ErrorEvent> events() const {
        auto all = client_ ? client_->events() : std::vector<plat::ErrorEvent>{};
        return std::vector<plat::ErrorEvent>(all.begin() + static_cast<std::ptrdiff_t>(skipped_), all.end());
    }

    // The messages of the events of one logger, in order.
    std::vector<std::string> messages(const std::string& logger = "DNAParser") const {
        std::vector<std::string> result;
        for (const auto& event : events()) {
            if (event.logger == logger) result.push_back(event.message);
        }
        return result;
    }

    // Forgets what was recorded so far.
    void clear() { skipped_ = client_ ? client_->events().size() : 0; }

private:
    std::shared_ptr<plat::RecordingErrorReportingFactory> factory_;
    std::shared_ptr<plat::RecordingErrorReportingClient> client_;
    size_t skipped_ = 0;
};

}  // namespace vemo::testing
