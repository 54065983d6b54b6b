/*
 * Stands in for an error-reporting backend by storing what it is told. The factory logs the
 * options of a create call, then returns either an error or a new client that it also keeps for
 * the test to inspect. Each object has its own mutex, and the factory's crash-handler setting
 * reaches a client only while that client is being created.
 */
#include "platform/testing/RecordingErrorReporting.h"

namespace plat {

std::optional<std::string> RecordingErrorReportingClient::startCrashHandler() {
    std::lock_guard lock(mutex_);
    // Counted before the outcome is returned, so failed starts count too.
    ++crashStarts_;
    return crashFailure_;
}

ReportingExtras RecordingErrorReportingClient::extras() const {
    std::lock_guard lock(mutex_);
    return extras_;
}

void RecordingErrorReportingClient::setExtras(ReportingExtras extras) {
    std::lock_guard lock(mutex_);
    extras_ = std::move(extras);
    // The history gets a full copy of the map, even when the new map equals the old one.
    history_.push_back(extras_);
}

void RecordingErrorReportingClient::updateExtra(const std::string& name, const std::string& value) {
    std::lock_guard lock(mutex_);
    // Adds or overwrites one key and keeps the rest: {a: 1} updated with b = 2 records {a: 1, b:
    // 2}.
    extras_[name] = value;
    history_.push_back(extras_);
}

void RecordingErrorReportingClient::send(ErrorEvent event) {
    std::lock_guard lock(mutex_);
    // The extras are copied next to the event, so changing them later leaves events already sent
    // as they were.
    events_.emplace_back(std::move(event), extras_);
}

void RecordingErrorReportingClient::failCrashHandlerStart(std::optional<std::string> reason) {
    std::lock_guard lock(mutex_);
    crashFailure_ = std::move(reason);
}

int RecordingErrorReportingClient::crashHandlerStarts() const {
    std::lock_guard lock(mutex_);
    return crashStarts_;
}

std::vector<ReportingExtras> RecordingErrorReportingClient::extrasHistory() const {
    std::lock_guard lock(mutex_);
    return history_;
}

std::vector<ErrorEvent> RecordingErrorReportingClient::events() const {
    std::lock_guard lock(mutex_);
    std::vector<ErrorEvent> events;
    for (const auto& entry : events_) events.push_back(entry.first);
    return events;
}

std::vector<std::pair<ErrorEvent, ReportingExtras>> RecordingErrorReportingClient::eventsWithExtras() const {
    std::lock_guard lock(mutex_);
    return events_;
}

ErrorReportingCreateResult RecordingErrorReportingFactory::create(const ReportingOptions& options) {
    std::lock_guard lock(mutex_);
    // Logged before the failure check, so createCalls() can be longer than clients().
    calls_.push_back(options);
    ErrorReportingCreateResult result;
    if (createFailure_) {
        result.error = *createFailure_;
        return result;
    }
    auto client = std::make_shared<RecordingErrorReportingClient>(options);
    // Takes the client's mutex while holding the factory's; the client never calls the factory, so
    // the locks are taken in one order only.
    client->failCrashHandlerStart(crashFailure_);
    clients_.push_back(client);
    result.client = client;
    return result;
}

void RecordingErrorReportingFactory::failCreate(std::optional<std::string> reason) {
    std::lock_guard lock(mutex_);
    // Stays in force for later create calls until nullopt is passed.
    createFailure_ = std::move(reason);
}

void RecordingErrorReportingFactory::failCrashHandlerStart(std::optional<std::string> reason) {
    std::lock_guard lock(mutex_);
    crashFailure_ = std::move(reason);
}

std::vector<ReportingOptions> RecordingErrorReportingFactory::createCalls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<std::shared_ptr<RecordingErrorReportingClient>> RecordingErrorReportingFactory::clients() const {
    std::lock_guard lock(mutex_);
    return clients_;
}

std::shared_ptr<RecordingErrorReportingClient> RecordingErrorReportingFactory::lastClient() const {
    std::lock_guard lock(mutex_);
    return clients_.empty() ? nullptr : clients_.back();
}

}  // namespace plat
