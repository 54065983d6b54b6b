#pragma once
// The seam between the library's HTTP use and the network (`Env::http`). Production uses
// `CurlHttpTransport` (libcurl); tests install `FakeHttpTransport` (platform/testing: scripted answers) or a
// `CurlHttpTransport` that trusts a test authority and sends the library's host names to loopback
// servers. `HttpSession` and `readContents` are the library-facing API; they call a transport.
// Thread-safety: every transport may be called from any thread.

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "platform/foundation/Export.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"
#include "platform/net/UrlError.h"

namespace plat {

// What one transfer gave: on an HTTP answer (any status) `body` (possibly empty) and `response`;
// on a transport failure `error` alone.
struct PLAT_EXPORT HttpResult {
    std::optional<Bytes> body;
    std::optional<HttpResponse> response;
    std::optional<UrlError> error;
};

// Limits and policies of one transfer, set by the caller (the session or `readContents`).
struct PLAT_EXPORT TransferOptions {
    // Whole transfer limit in seconds (0: none). The request's own `timeout` is the idle limit.
    double totalTimeout = 150;
    // Redirects are followed only when asked, and only to https URLs.
    bool followRedirects = false;
    // When set and true, a running transfer is abandoned (error -999) at the next progress check.
    const std::atomic<bool>* cancel = nullptr;
};

class PLAT_EXPORT HttpTransport {
public:
    virtual ~HttpTransport() = default;

    using Completion = std::function<void(HttpResult)>;

    // Runs the transfer on the calling thread and returns its result.
    virtual HttpResult perform(const HttpRequest& request, const TransferOptions& options) = 0;

    // Starts the transfer and returns at once; `done` runs exactly once, on a thread of the
    // transport's choosing (a worker thread, or the fake's own queue). The transport keeps `done`
    // alive until it has run.
    virtual void start(HttpRequest request, TransferOptions options, Completion done) = 0;
};

// The installed transport: `Env::current().http`, or a shared `CurlHttpTransport`.
PLAT_EXPORT HttpTransport& httpTransport();
PLAT_EXPORT std::shared_ptr<HttpTransport> httpTransportRef();

}  // namespace plat
