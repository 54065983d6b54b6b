#pragma once
// A recording error-reporting client and factory for tests: the factory records every set of
// options it is given and can be told to fail; each client records its crash-handler starts (and
// can be told to fail them), every extras map it held (the history) and every event sent.
// Thread-safety: every call from any thread.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/reporting/ErrorReportingClient.h"

namespace plat {

class RecordingErrorReportingClient : public ErrorReportingClient {
public:
    explicit RecordingErrorReportingClient(ReportingOptions options) : options_(std::move(options)) {}

    std::optional<std::string> startCrashHandler() override;
    ReportingExtras extras() const override;
    void setExtras(ReportingExtras extras) override;
    void updateExtra(const std::string& name, const std::string& value) override;
    void send(ErrorEvent event) override;

    // nullopt: starts succeed; otherwise starts fail with this description.
    void failCrashHandlerStart(std::optional<std::string> reason);

    const ReportingOptions& options() const { return options_; }
    int crashHandlerStarts() const;
    // Every extras map the client held after each change, oldest first (starts with none).
    std::vector<ReportingExtras> extrasHistory() const;
    std::vector<ErrorEvent> events() const;
    // Each event together with the client-wide extras at the time it was sent.
    std::vector<std::pair<ErrorEvent, ReportingExtras>> eventsWithExtras() const;

private:
    const ReportingOptions options_;
    mutable std::mutex mutex_;
    std::optional<std::string> crashFailure_;
    int crashStarts_ = 0;
    ReportingExtras extras_;
    std::vector<ReportingExtras> history_;
    std::vector<std::pair<ErrorEvent, ReportingExtras>> events_;
};

class RecordingErrorReportingFactory : public ErrorReportingFactory {
public:
    ErrorReportingCreateResult create(const ReportingOptions& options) override;

    // nullopt: creation succeeds; otherwise it fails with this description.
    void failCreate(std::optional<std::string> reason);
    // nullopt: new clients start their crash handler fine; otherwise they fail with this description.
    void failCrashHandlerStart(std::optional<std::string> reason);

    std::vector<ReportingOptions> createCalls() const;
    // Every client made, oldest first; `lastClient()` is null when none.
    std::vector<std::shared_ptr<RecordingErrorReportingClient>> clients() const;
    std::shared_ptr<RecordingErrorReportingClient> lastClient() const;

private:
    mutable std::mutex mutex_;
    std::optional<std::string> createFailure_;
    std::optional<std::string> crashFailure_;
    std::vector<ReportingOptions> calls_;
    std::vector<std::shared_ptr<RecordingErrorReportingClient>> clients_;
};

}  // namespace plat
