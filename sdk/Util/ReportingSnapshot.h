#pragma once
// What work that may outlive the library's state reports through (the BIN-range refresh, which
// can still run after the caller's environment was replaced, or while the process exits): the
// error-reporting client and the console of the moment it was taken, held by it, with the same
// rules as ErrorTracker and SDKLogger (console lines only when logging is on, every text cut and
// masked before it leaves). It never reads the library's statics or the installed environment.
// Thread-safety: take it on any thread; a taken one may be used from any thread.

#include "sdk/Util/ErrorTracker.h"

#include <memory>
#include <string>
#include <string_view>

namespace plat {
class ConsoleSink;
}

namespace vemo {

class ReportingSnapshot {
public:
    // The current client (none before a successful ErrorTracker::initErrorTracker) and, when
    // logging is on, the current console.
    static ReportingSnapshot take();

    // One console line, cleaned as SDKLogger::log cleans it.
    void log(std::string_view line) const;
    // One event (as ErrorTracker::send): without a client only its masked message reaches the console.
    void send(const std::string& logger, const std::string& message, int eventLevel = 1,
              const ErrorTracker::Extras& extras = {}) const;

private:
    std::shared_ptr<plat::ErrorReportingClient> client_;
    std::shared_ptr<plat::ConsoleSink> console_;  // null: logging is off
};

}  // namespace vemo
