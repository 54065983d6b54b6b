/*
 * Passes masked events and extras to one process-wide reporting client. Initialisation stores that
 * client at most once; until then, events only reach the console and extras are dropped. With a
 * client, an event is built from masked texts, its message is logged, and the event is handed
 * over. Senders copy the shared pointer under the lock and use the client after releasing it, so
 * building and sending an event do not hold up other threads at this lock.
 */
#include "sdk/Util/ErrorTracker.h"

#include "platform/foundation/Base64.h"
#include "platform/foundation/Once.h"
#include "platform/foundation/Permanent.h"
#include "platform/foundation/Utf.h"
#include "platform/reporting/ErrorReportingClient.h"
#include "sdk/Configurations/Configuration.h"
#include "sdk/Util/CardNumberMasking.h"
#include "sdk/Util/EventRedaction.h"
#include "sdk/Util/SDKLogger.h"
#include "sdk/Util/SDKVersion.h"

#include <memory>
#include <mutex>
#include <set>

namespace vemo {

namespace {

// The one tracker state of the process. The client, once stored, is never replaced; the lock
// guards its publication and the set of failures already logged.
struct TrackerState {
    std::mutex mutex;
    std::shared_ptr<plat::ErrorReportingClient> client;
    std::set<std::string> loggedFailures;
};

TrackerState& shared() {
    static plat::Permanent<plat::Once<std::shared_ptr<TrackerState>>> state(
        [] { return std::make_shared<TrackerState>(); });
    return *state->get();
}

// The caller must hold `state.mutex`, since the set is read and changed here without locking.
// Repeated initialisations that fail with the same description log it once.
void logFailureOnce(TrackerState& state, const std::string& description) {
    if (!state.loggedFailures.insert(description).second) return;
    SDKLogger::log(description);
}

}  // namespace

// May be called again: a failure before the client is stored leaves it null, so the next call
// tries everything afresh. Once it is stored, later calls return at the first check and their
// `publicKey` is ignored.
void ErrorTracker::initErrorTracker(const std::string& publicKey) {
    TrackerState& state = shared();
    std::shared_ptr<plat::ErrorReportingClient> client;
    {
        std::lock_guard lock(state.mutex);
        if (state.client) return;

        const std::string& key = Configuration::kErrorReportingKey();
        if (key == Configuration::kInvalidErrorReportingKey) return;  // no key configured: reporting stays off
        auto bytes = plat::base64Decode(key, plat::IgnoreUnknown::Yes);
        if (!bytes) {
            logFailureOnce(state, "Error reporting is off: the error-reporting key is not valid base64");
            return;
        }
        auto dsn = plat::decodeUtf8Strict(*bytes);
        if (!dsn) {
            logFailureOnce(state, "Error reporting is off: the error-reporting key is not UTF-8 text");
            return;
        }
        auto created = plat::ErrorReportingClient::create({{"dsn", *dsn}, {"release", SDKVersion::current()}});
        if (!created) {
            logFailureOnce(state, created.error);
            return;
        }
        // Stored before the crash handler starts, so a handler failure does not cost event
        // sending. It also means that later calls return early and do not try the handler again.
        state.client = created.client;
        if (auto failure = state.client->startCrashHandler()) {
            logFailureOnce(state, *failure);
            return;  // the client stays in use, without the "publicKey" extra
        }
        client = state.client;
    }
    // Must stay outside the locked block: `addExtra` takes the same non-recursive mutex through
    // `currentClient`, and would deadlock inside it.
    addExtra("publicKey", publicKey);
}

namespace {

// The returned copy shares ownership, so the client stays alive for the caller after the lock is
// released. Null until initialisation has stored one.
std::shared_ptr<plat::ErrorReportingClient> currentClient() {
    TrackerState& state = shared();
    std::lock_guard lock(state.mutex);
    return state.client;
}

// An event that no client will send only reaches the console, when logging is on: nothing else
// of it is made or masked.
void logOnly(const std::string& message) {
    if (Configuration::kActiveLog()) SDKLogger::log(ErrorTracker::checkAndMaskMessage(message));
}

}  // namespace

// Without a client the extra is dropped, not queued, so it has to be set after initialisation. An
// empty value is ignored and does not clear one set earlier.
void ErrorTracker::addExtra(const std::string& name, const std::optional<std::string>& value) {
    if (name.empty() || !value || value->empty()) return;
    if (auto client = currentClient()) client->updateExtra(checkAndMaskMessage(name), checkAndMaskMessage(*value));
}

void ErrorTracker::send(const std::string& logger, const std::string& message, int eventLevel, const Extras& extras,
                        const std::optional<VemoError>& error) {
    auto client = currentClient();
    if (!client) return logOnly(message);
    sendThrough(*client, logger, message, eventLevel, extras, error);
}

// `makeExtras` runs only once a client is known to exist, so extras that are costly to build cost
// nothing while reporting is off. An empty function stands for no extras.
void ErrorTracker::sendWithExtras(const std::string& logger, const std::string& message, int eventLevel,
                                  const std::function<Extras()>& makeExtras) {
    auto client = currentClient();
    if (!client) return logOnly(message);
    sendThrough(*client, logger, message, eventLevel, makeExtras ? makeExtras() : Extras{}, std::nullopt);
}

void ErrorTracker::sendThrough(plat::ErrorReportingClient& client, const std::string& logger,
                               const std::string& message, int eventLevel, const Extras& extras,
                               const std::optional<VemoError>& error) {
    plat::ErrorEvent event = maskedEvent(logger, message, eventLevel, extras, error);
    // Logs the masked message, not the caller's, and does so before the event is moved from on the
    // next line.
    SDKLogger::log(event.message);
    client.send(std::move(event));
}

plat::ErrorEvent ErrorTracker::maskedEvent(const std::string& logger, const std::string& message, int eventLevel,
                                           const Extras& extras, const std::optional<VemoError>& error) {
    plat::ErrorEvent event;
    event.level = eventLevel;
    event.logger = checkAndMaskMessage(logger);
    event.message = checkAndMaskMessage(message);
    event.extras = checkAndMaskMessageInDictionary(extras);
    if (error) {
        // A server's messages may quote the request; its codes and the library's own texts are
        // sent as they are.
        const auto messageOf = [&error](const std::string& text) {
            return checkAndMaskMessage(error->isLibraryError() ? text : EventRedaction::foreignText(text));
        };
        // These four are written after the caller's extras, so they replace any extra that uses
        // the same key.
        event.extras[std::string(VemoError::kPayResponseErrorCodeKey)] = checkAndMaskMessage(error->errorCode());
        event.extras[std::string(VemoError::kPayResponseErrorMsgKey)] = messageOf(error->errorMessage());
        event.extras[std::string(VemoError::kPayResponseDetailCodeKey)] = checkAndMaskMessage(error->detailErrorCode());
        event.extras[std::string(VemoError::kPayResponseDetailMsgKey)] = messageOf(error->detailErrorMessage());
    }
    return event;
}

std::shared_ptr<plat::ErrorReportingClient> ErrorTracker::client() { return currentClient(); }

std::string ErrorTracker::checkAndMaskMessage(const std::string& message) {
    return checkAndMaskMessage(message, kMaxTextBytes);
}

// The marker comes on top of `maxBytes`, so a shortened text can exceed the limit by the marker's
// length.
std::string ErrorTracker::checkAndMaskMessage(std::string_view message, size_t maxBytes) {
    return maskCardNumbers(message, maxBytes, kCutMarker);
}

ErrorTracker::Extras ErrorTracker::checkAndMaskMessageInDictionary(const Extras& extras) {
    Extras masked;
    // Keys are masked and shortened like values, so two keys that end up equal merge into one
    // entry holding the value visited last.
    for (const auto& [key, value] : extras) masked[checkAndMaskMessage(key)] = checkAndMaskMessage(value);
    return masked;
}

}  // namespace vemo
