/*
 * Answers requests from an ordered list of rules, without a network. Both perform and start go
 * through answer, which records the request and settles the result at once; start only delays its
 * delivery until runOne or runAll. Changing the rules after start therefore does not alter a
 * result already queued. One mutex guards the script, the record and the pending queue, and it is
 * released before a completion runs.
 */
#include "platform/testing/FakeHttpTransport.h"

namespace plat {

UrlError makeUrlError(int code) {
    UrlError error;
    error.code = code;
    switch (code) {
    case UrlError::kTimedOut: error.reason = "The request timed out."; break;
    case UrlError::kNotConnectedToInternet: error.reason = "The Internet connection appears to be offline."; break;
    case UrlError::kCannotConnectToHost: error.reason = "Could not connect to the server."; break;
    case UrlError::kCannotFindHost: error.reason = "A server with the specified hostname could not be found."; break;
    case UrlError::kNetworkConnectionLost: error.reason = "The network connection was lost."; break;
    case UrlError::kServerCertificateUntrusted: error.reason = "The certificate for this server is invalid."; break;
    case UrlError::kCancelled: error.reason = "cancelled"; break;
    // The unlisted code itself is kept in error.code; only the text is generic.
    default: error.reason = "unknown error"; break;
    }
    return error;
}

void FakeHttpTransport::addRule(Rule rule) {
    std::lock_guard lock(mutex_);
    rules_.push_back(std::move(rule));
    // Keeps used_ as long as rules_, since answer reads both with the same index.
    used_.push_back(0);
}

void FakeHttpTransport::respond(std::string urlPrefix, int status, std::string body,
                                std::vector<std::pair<std::string, std::string>> headers, int times) {
    Rule rule;
    rule.urlPrefix = std::move(urlPrefix);
    rule.status = status;
    rule.body = Bytes(body.begin(), body.end());
    rule.headers = std::move(headers);
    rule.times = times;
    addRule(std::move(rule));
}

void FakeHttpTransport::fail(std::string urlPrefix, int errorCode, int times) {
    Rule rule;
    rule.urlPrefix = std::move(urlPrefix);
    rule.error = makeUrlError(errorCode);
    rule.times = times;
    addRule(std::move(rule));
}

void FakeHttpTransport::clearRules() {
    std::lock_guard lock(mutex_);
    rules_.clear();
    used_.clear();
}

HttpResult FakeHttpTransport::answer(const HttpRequest& request, const TransferOptions& options) {
    std::lock_guard lock(mutex_);
    RecordedRequest record{request, options};
    // The record outlives the call, so it must not hold on to the caller's cancel.
    record.options.cancel = nullptr;
    requests_.push_back(std::move(record));
    const std::string& url = request.url.absoluteString();
    for (size_t i = 0; i < rules_.size(); ++i) {
        const Rule& rule = rules_[i];
        // With times = 2 the rule answers two requests; then used_[i] is 2 and later rules get
        // their turn.
        if (rule.times > 0 && used_[i] >= rule.times) continue;
        if (!rule.method.empty() && rule.method != request.method) continue;
        if (!rule.url.empty() && rule.url != url) continue;
        // A URL shorter than the prefix compares unequal, so it does not match. The filters add
        // up: each one that is set must hold, and a rule with none set matches any request.
        if (!rule.urlPrefix.empty() && url.compare(0, rule.urlPrefix.size(), rule.urlPrefix) != 0) continue;
        // Counted before the answer is built, so a transport error or a body over the limit also
        // uses up one of the rule's times.
        ++used_[i];
        HttpResult result;
        if (rule.error) {
            result.error = rule.error;
            return result;
        }
        // A body of exactly maxBodyBytes still passes.
        if (rule.body && rule.body->size() > request.maxBodyBytes) {
            result.error = UrlError::bodyTooLarge();
            return result;
        }
        HttpResponse response;
        response.status = rule.status;
        response.url = request.url;
        response.headers = rule.headers;
        result.response = std::move(response);
        result.body = rule.body.value_or(Bytes{});
        return result;
    }
    HttpResult result;
    result.error = makeUrlError(UrlError::kCannotConnectToHost);
    return result;
}

HttpResult FakeHttpTransport::perform(const HttpRequest& request, const TransferOptions& options) {
    return answer(request, options);
}

void FakeHttpTransport::start(HttpRequest request, TransferOptions options, Completion done) {
    // answer takes mutex_ itself, and std::mutex is not recursive, so this call has to finish
    // before the lock below.
    HttpResult result = answer(request, options);
    std::lock_guard lock(mutex_);
    // The job moves its result into done and so can run only once; runOne takes it off the queue
    // before calling it.
    pending_.push_back([result = std::move(result), done = std::move(done)]() mutable { done(std::move(result)); });
}

std::vector<FakeHttpTransport::RecordedRequest> FakeHttpTransport::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

size_t FakeHttpTransport::requestCount() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}

size_t FakeHttpTransport::pendingCount() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

bool FakeHttpTransport::runOne() {
    std::function<void()> job;
    {
        std::lock_guard lock(mutex_);
        if (pending_.empty()) return false;
        job = std::move(pending_.front());
        pending_.pop_front();
    }
    // Runs without the lock, so the completion may start further requests or change the rules.
    job();
    return true;
}

// Has no limit: completions that keep starting new requests keep this loop going.
size_t FakeHttpTransport::runAll() {
    size_t count = 0;
    while (runOne()) ++count;
    return count;
}

}  // namespace plat
