/*
 * Turns error events into JSON documents and posts them to an error-tracking service from one
 * background worker. The sending thread builds the document and puts it in a queue bounded by
 * count and bytes; the worker takes one job at a time and makes a single delivery attempt. One
 * mutex guards the queue with its byte count and flags, another the client-wide extras, so a slow
 * transfer holds up neither. A crash report left by an earlier run travels through the same queue,
 * and its file goes once the service has accepted it. Stopping is final: waiting jobs are
 * discarded and a running transfer is cancelled.
 */
#include "platform/reporting/HttpsErrorReportingClient.h"

#include "platform/foundation/Format.h"
#include "platform/foundation/Utf.h"

#include <openssl/rand.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Env.h"
#include "platform/foundation/PosixFileSystem.h"
#include "platform/foundation/ProcessExit.h"
#include "platform/reporting/CrashReportWriter.h"

namespace plat {

namespace {

const char* levelName(int level) {
    switch (level) {
    case 0: return "debug";
    case 1: return "error";
    case 2: return "warning";
    case 3: return "info";
    case 4: return "fatal";
    // An unknown level counts as an error, so the event still goes out with a valid name.
    default: return "error";
    }
}

std::string isoTimestamp(double seconds) {
    // floor, unlike truncation, keeps the fraction positive for times before 1970: -0.5 becomes -1
    // s plus 500 ms.
    double whole = std::floor(seconds);
    auto millis = static_cast<int>(std::lround((seconds - whole) * 1000));
    // Rounding can reach a full second: 12.9996 gives 1000 ms, which is carried over to 13.000.
    if (millis >= 1000) {
        whole += 1;
        millis -= 1000;
    }
    time_t time = static_cast<time_t>(whole);
    tm utc{};
    gmtime_r(&time, &utc);
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
    return buffer;
}

// The first `bytes` bytes of `text` at most, cut at a character boundary, then the cut marker.
std::string cutText(const std::string& text, size_t bytes) {
    // The marker counts towards the limit, so its length is taken off the text that is kept. A
    // limit no longer than the marker leaves no room for text, and the marker stands alone.
    if (text.size() <= bytes) return text;
    constexpr std::string_view marker = HttpsErrorReportingClient::kCutMarker;
    return std::string(utf8Prefix(text, bytes > marker.size() ? bytes - marker.size() : 0)).append(marker);
}

std::string newEventId() {
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
        // Without OpenSSL's random bytes the id comes from a clock-seeded linear congruential
        // generator. An id has to be distinct, not secret. The top byte of each step is used
        // because the low bits of such a generator repeat quickly.
        auto seed = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
        for (auto& byte : bytes) {
            seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
            byte = static_cast<unsigned char>(seed >> 56);
        }
    }
    return hexLower(bytes);
}

// The real Library folder (the crash handler writes with plain POSIX calls, so never a fake file
// system): Env::libraryDir when set, else the default under the user's data directory.
std::string defaultLibraryDir() { return PosixFileSystem::shared().libraryDirectory(); }

const char* signalName(int signal) {
    switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGILL: return "SIGILL";
    case SIGFPE: return "SIGFPE";
    case SIGABRT: return "SIGABRT";
    case SIGTRAP: return "SIGTRAP";
    // A report file can hold any number; the crash message also prints the number itself, so it
    // stays identifiable.
    default: return "signal";
    }
}

}  // namespace

HttpsErrorReportingClient::HttpsErrorReportingClient(ReportingDsn dsn, std::string release,
                                                     HttpsErrorReportingConfig config)
    : dsn_(std::move(dsn)), release_(std::move(release)), config_(std::move(config)) {
    // Held as a shared reference, because the worker uses the transport for as long as it
    // delivers.
    if (!config_.transport) config_.transport = httpTransportRef();
    clock_ = clockRef();
    if (config_.libraryDir.empty()) config_.libraryDir = defaultLibraryDir();
    ProcessExit::watch();
    // At exit the queue and the running delivery go, and the worker ends (held until the process's end).
    exitId_ = ProcessExit::onExit([this] { stop(); });
    // Started last: run uses the queue, the transport and the clock's client state from another
    // thread at once, so everything must be set up before.
    worker_ = LibraryThread([this] { run(); });
}

HttpsErrorReportingClient::~HttpsErrorReportingClient() {
    // The exit callback captures this, so it is removed before the object is taken apart.
    ProcessExit::removeOnExit(exitId_);
    stop();
    worker_.release();
}

// The flag is set under the queue's lock, so the worker cannot miss it between testing its
// condition and going to sleep. It comes before the clearing so that enqueue refuses new jobs and
// the queue stays empty.
void HttpsErrorReportingClient::stop() {
    {
        std::lock_guard lock(queueMutex_);
        stopping_ = true;
    }
    abandon();
}

void HttpsErrorReportingClient::abandon() {
    {
        std::lock_guard lock(queueMutex_);
        queue_.clear();
        queuedBytes_ = 0;
    }
    // deliver hands this flag to the transport, which gives up the running transfer at its next
    // progress check.
    cancel_.store(true);
    queueChanged_.notify_all();
}

std::string HttpsErrorReportingClient::crashReportPath() const {
    return config_.libraryDir + "/ErrorReports/crash.report";
}

// The old report must be read before the handler is installed, because a new crash truncates and
// overwrites the same file.
std::optional<std::string> HttpsErrorReportingClient::startCrashHandler() {
    std::string path = crashReportPath();
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    if (error) return "cannot create the crash report folder: " + error.message();
    // Only the owner may enter the folder with the reports.
    chmod(std::filesystem::path(path).parent_path().c_str(), 0700);

    // A report left by the previous run goes out first; its file is removed once delivered.
    if (auto report = CrashReportWriter::read(path)) {
        ErrorEvent event;
        event.level = 4;
        event.logger = "crash";
        event.message =
            std::string("Crashed with ") + signalName(report->signal) + " (" + std::to_string(report->signal) + ")";
        event.extras["signal"] = std::to_string(report->signal);
        // Uses the time of the crash as the timestamp, while the extras are those of the current
        // run.
        std::string document = eventDocument(event, extras(), static_cast<double>(report->time), newEventId());
        // The crashed run's release, not ours.
        auto json = nlohmann::json::parse(document);
        // eventDocument fills in this run's release, so the finished document is parsed again to
        // replace that one field.
        json["release"] = report->release;
        // The path makes deliver remove the file after success. If the job is dropped or fails,
        // the file stays and is tried again at the next start.
        enqueue(Job{json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), path});
    } else if (std::filesystem::exists(path, error)) {
        std::filesystem::remove(path, error);  // unreadable leftovers
    }
    return CrashReportWriter::install(path, release_);
}

// Returns a copy, so a sender can build its document without holding the lock.
ReportingExtras HttpsErrorReportingClient::extras() const {
    std::lock_guard lock(extrasMutex_);
    return extras_;
}

void HttpsErrorReportingClient::setExtras(ReportingExtras extras) {
    std::lock_guard lock(extrasMutex_);
    extras_ = std::move(extras);
}

void HttpsErrorReportingClient::updateExtra(const std::string& name, const std::string& value) {
    std::lock_guard lock(extrasMutex_);
    extras_[name] = value;
}

// Builds the JSON text of one event and shortens its texts to aim for maxEventBytes, in three
// stages: a proportional cut, repeated cuts of the longest text, and finally dropping the extras.
std::string HttpsErrorReportingClient::eventDocument(const ErrorEvent& event, const ReportingExtras& extras,
                                                     double timestamp, const std::string& eventId) const {
    std::string message = event.message;
    std::map<std::string, std::string> extra = extras;
    for (const auto& [key, value] : event.extras) extra[key] = value;  // the event's own win
    const size_t limit = config_.maxEventBytes;
    // Captures by reference, so each call renders message and extra as cut so far.
    auto build = [&] {
        nlohmann::json extraJson = nlohmann::json::object();
        for (const auto& [key, value] : extra) extraJson[key] = value;
        nlohmann::json document = {
            {"event_id", eventId},
            {"timestamp", isoTimestamp(timestamp)},
            {"level", levelName(event.level)},
            {"logger", cutText(event.logger, limit / 8)},
            {"message", message},
            {"extra", extraJson},
            {"release", release_},
            {"platform", "native"},
            {"sdk", {{"name", kClientName}, {"version", kClientVersion}}},
        };
        // The replace handler turns ill-formed UTF-8 into the replacement character; the default
        // one would throw and lose the event.
        return document.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    };
    // Texts longer than their share of the document are cut first, in proportion to their size;
    // escapes can still make the document too long, then the longest text is cut until it fits.
    size_t textBytes = message.size();
    for (const auto& [key, value] : extra) textBytes += key.size() + value.size();
    // Holds back 2048 bytes for the other fields and the JSON syntax: a limit of 10048 leaves 8000
    // for texts. A small limit is split in half instead.
    const size_t budget = limit > 2048 ? limit - 2048 : limit / 2;
    if (textBytes > budget) {
        // With a budget of 8000 and 16000 bytes of text, a 12000-byte message gets 6000 and a
        // 3000-byte value 1500. The floor of 64 keeps short texts whole. Keys count in the total
        // but are not cut.
        auto share = [&](const std::string& text) { return std::max<size_t>(64, text.size() * budget / textBytes); };
        message = cutText(message, share(message));
        for (auto& [key, value] : extra) value = cutText(value, share(value));
    }
    std::string document = build();
    // The bound on rounds ends the loop even when cutting no longer shrinks the document, for
    // example when keys take up the space.
    for (int round = 0; document.size() > limit && round < 32; ++round) {
        std::string* longest = &message;
        for (auto& [key, value] : extra) {
            if (value.size() > longest->size()) longest = &value;
        }
        // For a document of 10500 bytes and a limit of 10000, the excess is 500 plus the marker's
        // length. A text more than twice as long loses that much; an 800-byte text is halved to
        // 400, so that no single cut takes more than about half.
        const size_t excess = document.size() - limit + kCutMarker.size();
        *longest = cutText(*longest, longest->size() > 2 * excess ? longest->size() - excess : longest->size() / 2);
        document = build();
    }
    if (document.size() > limit) {  // many keys or escapes: keep the event, without its texts
        message = cutText(message, 256);
        // Clears the client-wide extras along with the event's own, but only in this local copy.
        extra.clear();
        document = build();
    }
    return document;
}

std::string HttpsErrorReportingClient::authHeader() const {
    return std::string("Report version=7, client=") + kClientName + "/" + kClientVersion + ", key=" + dsn_.publicKey;
}

// The document is built on the calling thread, so it holds the extras and the time of this call,
// whatever changes before delivery.
void HttpsErrorReportingClient::send(ErrorEvent event) {
    if (ProcessExit::begun()) {  // the event id's random bytes may be gone with OpenSSL's state
        ++dropped_;
        return;
    }
    enqueue(Job{eventDocument(event, extras(), clock_->now(), newEventId()), {}});
}

// A full queue refuses the new job and keeps the older ones. With a byte limit of 1000 and 900
// queued, a document of 100 bytes still fits and one of 150 is counted as dropped.
void HttpsErrorReportingClient::enqueue(Job job) {
    {
        std::lock_guard lock(queueMutex_);
        if (stopping_ || ProcessExit::begun() || queue_.size() >= config_.queueCapacity ||
            queuedBytes_ + job.document.size() > config_.maxQueuedBytes) {
            ++dropped_;
            return;
        }
        queuedBytes_ += job.document.size();
        queue_.push_back(std::move(job));
    }
    // The worker and the callers of waitUntilIdle wait on the same condition; waking just one
    // could pick a caller and leave the worker asleep.
    queueChanged_.notify_all();
}

size_t HttpsErrorReportingClient::queuedBytes() {
    std::lock_guard lock(queueMutex_);
    return queuedBytes_;
}

// Returns false when the time runs out first. busy_ is tested too, because a job leaves the queue
// before its delivery is finished.
bool HttpsErrorReportingClient::waitUntilIdle(double seconds) {
    std::unique_lock lock(queueMutex_);
    return queueChanged_.wait_for(lock, std::chrono::duration<double>(seconds),
                                  [this] { return queue_.empty() && !busy_; });
}

void HttpsErrorReportingClient::run() {
    std::unique_lock lock(queueMutex_);
    while (true) {
        queueChanged_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // Checked before the queue is touched, so stopping wins over waiting jobs.
        if (stopping_) return;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        queuedBytes_ -= job.document.size();
        // Set under the same hold of the lock as the removal, so waitUntilIdle cannot see an empty
        // queue and an idle worker while a job is in hand.
        busy_ = true;
        // The transfer runs unlocked, so senders can go on queueing meanwhile.
        lock.unlock();
        {
            ProcessExit::Work work;
            // A job that is not admitted is discarded without an attempt. The inner block ends the
            // work before the lock is taken again.
            if (work.admitted()) deliver(job);
        }
        lock.lock();
        busy_ = false;
        queueChanged_.notify_all();
    }
}

// Makes one attempt; a failed event is counted and not queued again.
void HttpsErrorReportingClient::deliver(const Job& job) {
    HttpRequest request{dsn_.storeUrl()};
    request.method = "POST";
    request.headers.set("Content-Type", "application/json");
    request.headers.set("X-Report-Auth", authHeader());
    request.headers.set("User-Agent", std::string(kClientName) + "/" + kClientVersion);
    request.body = Bytes(job.document.begin(), job.document.end());
    request.timeout = config_.timeout;
    TransferOptions options;
    // The same value bounds idle time and the whole transfer, so one stuck delivery cannot hold up
    // the queue indefinitely.
    options.totalTimeout = config_.timeout;
    options.cancel = &cancel_;
    HttpResult result = config_.transport->perform(request, options);
    // An HTTP answer alone is not success. Redirects are not followed here, so a 302 counts as
    // failed just as a 500 does.
    if (!result.error && result.response && result.response->status >= 200 && result.response->status < 300) {
        ++delivered_;
        if (!job.deleteOnSuccess.empty()) {
            std::error_code error;
            // The error_code form does not throw if the file is already gone.
            std::filesystem::remove(job.deleteOnSuccess, error);
        }
    } else {
        ++failed_;
    }
}

// Reports failure through a result without a client instead of throwing. An absent and an empty
// DSN are treated alike, while an absent release just becomes an empty one.
ErrorReportingCreateResult HttpsErrorReportingFactory::create(const ReportingOptions& options) {
    ErrorReportingCreateResult result;
    auto dsnText = options.find("dsn");
    if (dsnText == options.end() || dsnText->second.empty()) {
        result.error = "Invalid error-reporting DSN: missing";
        return result;
    }
    auto dsn = ReportingDsn::parse(dsnText->second, &result.error);
    if (!dsn) return result;
    auto release = options.find("release");
    result.client =
        std::make_shared<HttpsErrorReportingClient>(*dsn, release == options.end() ? "" : release->second, config_);
    return result;
}

}  // namespace plat
