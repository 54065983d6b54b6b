#pragma once
// Error reporting of the library. Wraps the platform's error-reporting client (created from the
// data-source name of the SDK bundle's configuration, with the library's version as release);
// nothing else in the library talks to that client.
//
// Every event carries a logger name, a message, a level (1 unless a caller says 2 or 3), text
// extras and, optionally, a VemoError whose code and messages travel as the extras "errorCode",
// "errorMessage", "detailedErrorCode", "detailedErrorMessage". Before an event leaves the library
// every text of it (logger name, message, extra keys and values, the error's codes and messages,
// client-wide extras) has its card numbers masked by the library's one rule
// (sdk/Util/CardNumberMasking.h) and is at most `kMaxTextBytes` long as sent: a longer one is cut
// (never through the mask text) and ends with `kCutMarker`.
// The payer's values are redacted where a text from outside the library carries them: callers hand
// over server bodies, server and page messages in their redacted form (sdk/Util/EventRedaction.h),
// and the tracker redacts the messages of an error the server reported (not the library's own).
// The library's own words and figures (messages, status codes, lengths, counts, fingerprints,
// codes) are never redacted: a value equal to one of them would show through the redaction.
// Credentials never travel in the clear: callers hand over fingerprints.
// Before a successful `initErrorTracker` events only reach the console (when logging is on).
//
// Owns one shared state (a plat::Once: created on first use, put back by the tests' process reset).
// Thread-safety: every operation may be called from any thread.

#include "platform/reporting/ErrorEvent.h"

#include <vemo/VemoError.h>

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace plat {
class ErrorReportingClient;
}

namespace vemo {

class ErrorTracker {
public:
    using Extras = std::map<std::string, std::string>;

    // Longest text of an event (message, each extra value, each of the error's messages) in bytes,
    // masked; a longer one is cut there and ends with `kCutMarker`.
    static constexpr size_t kMaxTextBytes = 32 * 1024;
    static constexpr std::string_view kCutMarker = plat::kTextCutMarker;

    // Sets error reporting up with the merchant's public key. Only the first call that creates a
    // client does anything: later calls change nothing (the "publicKey" extra keeps the first
    // key). An absent key in the configuration leaves reporting off silently; a malformed one, or
    // a client that cannot be created, leaves it off with one console line (logged once).
    static void initErrorTracker(const std::string& publicKey);

    // Adds or replaces a client-wide extra (its value cut and masked). Ignored when the name or value is empty or absent, or
    // when no client exists yet (the pair is not remembered).
    static void addExtra(const std::string& name, const std::optional<std::string>& value);

    // Builds one event, masks it, writes its message to the console and sends it when a client
    // exists. Never fails, never blocks on the network.
    // Without a client the event only reaches the console (when logging is on), and nothing but its
    // message is masked.
    static void send(const std::string& logger, const std::string& message, int eventLevel = 1,
                     const Extras& extras = {}, const std::optional<VemoError>& error = std::nullopt);
    // The same for extras that cost to make (a whole createPayment answer, fingerprinted):
    // `makeExtras` runs only when a client will send the event.
    static void sendWithExtras(const std::string& logger, const std::string& message, int eventLevel,
                               const std::function<Extras()>& makeExtras);

    // The text with every card number masked by the library's one rule (maskCardNumbers,
    // sdk/Util/CardNumberMasking.h), at most `kMaxTextBytes` long (then `kCutMarker`).
    static std::string checkAndMaskMessage(const std::string& message);
    // The same, at most `maxBytes` long, for a text that travels where the tracker cannot see it
    // (encoded).
    static std::string checkAndMaskMessage(std::string_view message, size_t maxBytes);
    // The same map with every key and value cut and masked.
    static Extras checkAndMaskMessageInDictionary(const Extras& extras);

    // The client events are sent through, or null before a successful `initErrorTracker`.
    static std::shared_ptr<plat::ErrorReportingClient> client();
    // The event as it leaves the library: every text cut and masked, the error's codes and
    // messages as extras (a server error's messages redacted).
    static plat::ErrorEvent maskedEvent(const std::string& logger, const std::string& message, int eventLevel,
                                        const Extras& extras, const std::optional<VemoError>& error);

private:
    static void sendThrough(plat::ErrorReportingClient& client, const std::string& logger, const std::string& message,
                            int eventLevel, const Extras& extras, const std::optional<VemoError>& error);
};

}  // namespace vemo
