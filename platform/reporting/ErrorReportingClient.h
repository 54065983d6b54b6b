#pragma once
// The error-reporting client the library's error tracker talks to, and the factory that makes it
// (`Env::errorReporting`). Production uses `HttpsErrorReportingFactory` (events posted over HTTPS
// to an error-tracking service); tests install `RecordingErrorReportingFactory`.
// Client-wide extras are attached to every event the client sends.
// Thread-safety: a client is used from every thread of the library (main, networking callback and
// background queues); every call of every implementation is safe from any thread, and `send`
// never blocks on the network and never fails the caller.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Export.h"
#include "platform/reporting/ErrorEvent.h"

namespace plat {

using ReportingOptions = std::map<std::string, std::string>;  // "dsn", "release"
using ReportingExtras = std::map<std::string, std::string>;

class ErrorReportingClient;

// A created client, or the description of why none could be made.
struct PLAT_EXPORT ErrorReportingCreateResult {
    std::shared_ptr<ErrorReportingClient> client;
    std::string error;
    explicit operator bool() const { return client != nullptr; }
};

class PLAT_EXPORT ErrorReportingClient {
public:
    virtual ~ErrorReportingClient() = default;

    // A client from the installed factory (`errorReportingFactory()`).
    static ErrorReportingCreateResult create(const ReportingOptions& options);

    // Installs the crash handler; nullopt on success, otherwise the reason. A failed start leaves
    // the client usable.
    virtual std::optional<std::string> startCrashHandler() = 0;

    virtual ReportingExtras extras() const = 0;
    virtual void setExtras(ReportingExtras extras) = 0;
    // Sets one client-wide extra atomically (a read-modify-write under the client's lock).
    virtual void updateExtra(const std::string& name, const std::string& value) = 0;

    // Fire and forget: queues the event for delivery and returns at once.
    virtual void send(ErrorEvent event) = 0;
};

class PLAT_EXPORT ErrorReportingFactory {
public:
    virtual ~ErrorReportingFactory() = default;
    virtual ErrorReportingCreateResult create(const ReportingOptions& options) = 0;
};

// The installed factory: `Env::current().errorReporting`, or a shared HttpsErrorReportingFactory.
PLAT_EXPORT ErrorReportingFactory& errorReportingFactory();

}  // namespace plat
