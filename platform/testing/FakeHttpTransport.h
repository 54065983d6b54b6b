#pragma once
// A scripted HTTP transport for tests. Each request is matched against the script in order (first
// matching rule wins; a rule may be limited to a number of uses) and answered with the rule's body,
// status and headers, or its transport error. An unmatched request gets error -1004 (cannot
// connect). A body longer than the request's `maxBodyBytes` gives error -1103, as the real transport
// does. Every request is recorded with its headers and body bytes.
// `start` does not answer at once: the completion is queued on the fake's own queue and runs when
// the test calls `runOne`/`runAll`, so tests decide the order of events. `perform` answers at once.
// Thread-safety: all calls from any thread; completions run on the thread that calls `runOne`/`runAll`.

#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/HttpTransport.h"

namespace plat {

class FakeHttpTransport : public HttpTransport {
public:
    struct Rule {
        // Empty matches anything; `urlPrefix` matches the start of the URL's text.
        std::string method;
        std::string url;
        std::string urlPrefix;
        // Answer: `error` wins; otherwise status, headers and body (absent body reads as empty).
        int status = 200;
        std::vector<std::pair<std::string, std::string>> headers;
        std::optional<Bytes> body;
        std::optional<UrlError> error;
        // How many requests this rule answers; 0 = unlimited.
        int times = 0;
    };

    struct RecordedRequest {
        HttpRequest request;
        TransferOptions options;  // `cancel` is not kept
    };

    // Adds a rule at the end of the script.
    void addRule(Rule rule);
    // Shorthands: answers `urlPrefix` with status and text body / with a transport error.
    void respond(std::string urlPrefix, int status, std::string body,
                 std::vector<std::pair<std::string, std::string>> headers = {}, int times = 0);
    void fail(std::string urlPrefix, int errorCode, int times = 0);
    void clearRules();

    HttpResult perform(const HttpRequest& request, const TransferOptions& options) override;
    void start(HttpRequest request, TransferOptions options, Completion done) override;

    std::vector<RecordedRequest> requests() const;
    size_t requestCount() const;

    // The fake's own queue of pending completions.
    size_t pendingCount() const;
    bool runOne();
    // Runs pending completions (also those queued meanwhile) until none is left; returns how many ran.
    size_t runAll();

private:
    HttpResult answer(const HttpRequest& request, const TransferOptions& options);

    mutable std::mutex mutex_;
    std::vector<Rule> rules_;
    std::vector<int> used_;
    std::vector<RecordedRequest> requests_;
    std::deque<std::function<void()>> pending_;
};

// Builds a UrlError with `code` and a matching reason.
UrlError makeUrlError(int code);

}  // namespace plat
