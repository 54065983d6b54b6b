/*
 * Copies the error client and, when logging is on, the console sink into shared pointers once;
 * later log and send calls work from those copies.
 */
#include "sdk/Util/ReportingSnapshot.h"

#include "platform/foundation/Console.h"
#include "platform/reporting/ErrorReportingClient.h"
#include "sdk/Configurations/Configuration.h"
#include "sdk/Util/SDKLogger.h"

namespace vemo {

ReportingSnapshot ReportingSnapshot::take() {
    ReportingSnapshot snapshot;
    snapshot.client_ = ErrorTracker::client();
    if (Configuration::kActiveLog()) snapshot.console_ = plat::Console::currentSink();
    return snapshot;
}

void ReportingSnapshot::log(std::string_view line) const {
    if (console_) console_->write(SDKLogger::cleaned(line).append("\n"));
}

void ReportingSnapshot::send(const std::string& logger, const std::string& message, int eventLevel,
                             const ErrorTracker::Extras& extras) const {
    // Without a client no event is built, so the logger, level and extras are dropped.
    if (!client_) return log(ErrorTracker::checkAndMaskMessage(message));
    plat::ErrorEvent event = ErrorTracker::maskedEvent(logger, message, eventLevel, extras, std::nullopt);
    // Must come before the send, which moves the event away.
    log(event.message);
    client_->send(std::move(event));
}

}  // namespace vemo
