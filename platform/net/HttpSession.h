#pragma once
// An ephemeral HTTP session: no cookies, no cache, no credentials, a new connection per request.
// The library makes one session per payment attempt. A data task's completion runs exactly once,
// on a serial queue private to its session (made by the installed QueueFactory, never the main
// queue), with the body (possibly empty) and the response on any HTTP status, or with the error
// alone on a transport failure. Redirects are not followed: a 3xx answer is handed over as it is,
// so a POST is never re-sent elsewhere.
// Bodies: a body longer than the request's `maxBodyBytes` ends the task with UrlError -1103.
// Time-outs: the request's `timeout` is the idle limit (no byte moved for that long), the session's
// `requestTimeout` limits the whole transfer; either gives UrlError -1001.
// Ownership: the task holds its session, its completion and what that captures until the
// completion has run; the caller may drop both right after `resume()`.
// Thread-safety: create sessions and tasks, and resume them, from any thread.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/Export.h"
#include "platform/net/HttpTransport.h"

namespace plat {

class SerialQueue;

struct PLAT_EXPORT SessionConfig {
    // Whole-transfer limit in seconds.
    double requestTimeout = 150;
};

class HttpSession;

class PLAT_EXPORT DataTask : public std::enable_shared_from_this<DataTask> {
public:
    using Completion = std::function<void(std::optional<Bytes>, std::optional<HttpResponse>, std::optional<UrlError>)>;

    // Starts the transfer and returns at once; later calls do nothing.
    void resume();
    // Abandons a running transfer (the completion then gets error -999); no effect once finished.
    void cancel();

    const HttpRequest& request() const { return request_; }

private:
    friend class HttpSession;
    DataTask(std::shared_ptr<HttpSession> session, HttpRequest request, Completion completion);

    std::shared_ptr<HttpSession> session_;
    HttpRequest request_;
    Completion completion_;
    std::atomic<bool> started_{false};
    std::shared_ptr<std::atomic<bool>> cancelled_;
};

class PLAT_EXPORT HttpSession : public std::enable_shared_from_this<HttpSession> {
public:
    // A new session on the installed transport (`Env::http`) with its own serial callback queue.
    static std::shared_ptr<HttpSession> ephemeral(SessionConfig config = {});
    // The same on a given transport.
    static std::shared_ptr<HttpSession> ephemeral(SessionConfig config, std::shared_ptr<HttpTransport> transport);

    // A task for `request`; nothing is sent before `resume()`.
    std::shared_ptr<DataTask> dataTask(HttpRequest request, DataTask::Completion completion);

    // The private serial queue the completions run on.
    std::shared_ptr<SerialQueue> callbackQueue() const { return queue_; }
    const SessionConfig& config() const { return config_; }

private:
    friend class DataTask;
    HttpSession(SessionConfig config, std::shared_ptr<HttpTransport> transport, std::shared_ptr<SerialQueue> queue);

    SessionConfig config_;
    std::shared_ptr<HttpTransport> transport_;
    std::shared_ptr<SerialQueue> queue_;
};

// Synchronous GET of `url` with no headers of ours, redirects followed (https only), at most
// `timeout` seconds in all. The body is returned whatever the HTTP status (an error page's text
// too), decoded by the Content-Type charset (UTF-8 when none); nullopt on a transport failure or
// when the bytes cannot be decoded or the body is longer than `maxBytes`. Blocks the calling
// thread: call it from a background queue.
PLAT_EXPORT std::optional<std::string> readContents(const Url& url, double timeout = 60,
                                                    size_t maxBytes = HttpRequest::kDefaultMaxBodyBytes);

}  // namespace plat
