#pragma once
// The real error-reporting client: events become JSON documents (event id, timestamp, level,
// logger, message, extras, release, platform "native") posted over HTTPS to the store endpoint of
// the data-source name, with the service's authentication header (protocol version 7, our client
// name, the public key). Delivery runs on one background thread fed by a queue bounded in events
// and in bytes (each event's document is cut to `maxEventBytes`): when the service is slow or down
// the queue fills and further events are dropped and counted; `send` never blocks and never fails.
// The service's answers are read up to the request's default limit (`HttpRequest::kDefaultMaxBodyBytes`).
// Failed deliveries are not retried.
// Crash reports: `startCrashHandler` installs CrashReportWriter on "<Library>/ErrorReports/crash.report"
// and first queues the report a previous run left there; the file is deleted once the service has
// accepted it (2xx).
// Ownership: the client owns its worker thread; destroying the client abandons queued events,
// cancels the running delivery and joins the thread. The process's exit does the same, before
// OpenSSL's state is freed (ProcessExit): events sent from then on are dropped and counted.
// Thread-safety: every call from any thread.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Export.h"
#include "platform/foundation/LibraryThread.h"
#include "platform/net/HttpTransport.h"
#include "platform/reporting/ErrorReportingClient.h"
#include "platform/reporting/ReportingDsn.h"

namespace plat {

struct PLAT_EXPORT HttpsErrorReportingConfig {
    // Transport for deliveries; null: the installed one at creation (`Env::http`).
    std::shared_ptr<HttpTransport> transport;
    // Events waiting for delivery beyond the one being sent; more are dropped.
    size_t queueCapacity = 100;
    // The largest event document in bytes: longer texts of an event are cut (ending with
    // kCutMarker), longest first, until its document fits.
    size_t maxEventBytes = 64 * 1024;
    // The most bytes of documents waiting for delivery; an event that would go beyond is dropped.
    size_t maxQueuedBytes = 1024 * 1024;
    // Idle and total time-out of one delivery, in seconds.
    double timeout = 10;
    // The app's Library folder; empty: `Env::libraryDir`, else the default under the user's data dir.
    std::string libraryDir;
};

class PLAT_EXPORT HttpsErrorReportingClient : public ErrorReportingClient {
public:
    static constexpr const char* kClientName = "vemo-native";
    static constexpr const char* kClientVersion = "1.0.0";
    static constexpr std::string_view kCutMarker = kTextCutMarker;

    HttpsErrorReportingClient(ReportingDsn dsn, std::string release, HttpsErrorReportingConfig config);
    ~HttpsErrorReportingClient() override;
    HttpsErrorReportingClient(const HttpsErrorReportingClient&) = delete;
    HttpsErrorReportingClient& operator=(const HttpsErrorReportingClient&) = delete;

    std::optional<std::string> startCrashHandler() override;
    ReportingExtras extras() const override;
    void setExtras(ReportingExtras extras) override;
    void updateExtra(const std::string& name, const std::string& value) override;
    void send(ErrorEvent event) override;

    // Events dropped because the queue was full.
    size_t droppedCount() const { return dropped_.load(); }
    // Events the service accepted (2xx) / deliveries that failed (transport error or other status).
    size_t deliveredCount() const { return delivered_.load(); }
    size_t failedCount() const { return failed_.load(); }
    // Bytes of the documents waiting for delivery now.
    size_t queuedBytes();
    // Blocks until the queue is empty and no delivery runs, or `seconds` passed; true when idle.
    bool waitUntilIdle(double seconds);

    const ReportingDsn& dsn() const { return dsn_; }
    std::string crashReportPath() const;

    // The JSON document for `event` with `extras` merged under the event's own extras, cut to
    // `maxEventBytes`.
    std::string eventDocument(const ErrorEvent& event, const ReportingExtras& extras, double timestamp,
                              const std::string& eventId) const;
    // The value of the authentication header.
    std::string authHeader() const;

private:
    struct Job {
        std::string document;
        std::string deleteOnSuccess;  // crash report file, or empty
    };
    void enqueue(Job job);
    // Lets the worker end, after `abandon`.
    PLAT_HIDDEN void stop();
    // Drops the queued events and cancels the running delivery.
    PLAT_HIDDEN void abandon();
    void run();
    void deliver(const Job& job);

    ReportingDsn dsn_;
    std::string release_;
    HttpsErrorReportingConfig config_;
    // The clock of the event timestamps, taken at creation: events may be sent while the process exits.
    std::shared_ptr<Clock> clock_;

    mutable std::mutex extrasMutex_;
    ReportingExtras extras_;

    std::mutex queueMutex_;
    std::condition_variable queueChanged_;
    std::deque<Job> queue_;
    size_t queuedBytes_ = 0;
    bool busy_ = false;
    bool stopping_ = false;
    std::atomic<bool> cancel_{false};
    std::atomic<size_t> dropped_{0};
    std::atomic<size_t> delivered_{0};
    std::atomic<size_t> failed_{0};
    int exitId_ = 0;
    LibraryThread worker_;
};

// Makes HttpsErrorReportingClient from {"dsn", "release"}; fails with a description when the DSN
// is missing or malformed.
class PLAT_EXPORT HttpsErrorReportingFactory : public ErrorReportingFactory {
public:
    explicit HttpsErrorReportingFactory(HttpsErrorReportingConfig config = {}) : config_(std::move(config)) {}
    ErrorReportingCreateResult create(const ReportingOptions& options) override;

private:
    HttpsErrorReportingConfig config_;
};

}  // namespace plat
