#pragma once
// The real HTTP transport over libcurl. Every transfer uses a fresh connection (no reuse, no
// cookies, no cache, no credentials), TLS 1.2 or later with peer and host-name verification always
// on, no "Expect: 100-continue", idle and total time-outs from the request and the options, and
// redirects only when `TransferOptions::followRedirects` asks (never for the library's POSTs), and
// answer bodies bounded by the request's `maxBodyBytes` after decoding (headers by 256 KiB): past
// either the transfer stops with UrlError -1103.
// `start` runs each transfer on its own `LibraryThread`, which its transfer lets go when it has ended
// (from the thread itself: no ended thread waits to be joined, also by a transport that lives for the
// process); the transport's destructor lets go of those still running (a running transfer ends by its
// time-out or its cancel flag first). A transfer and
// its completion are `ProcessExit::Work`: when the process begins to exit, a running transfer stops
// (UrlError -999) and its completion still runs; none starts after that (its completion is kept,
// never called).
//
// Test hooks, private: only the test support (`CurlHttpTransportTestAccess`, in the test-support
// library) reaches them, and they are defined in the testing layer
// (platform/testing/CurlHttpTransportHooks.cpp), never in the shipped library. `addTrustedCertificateAuthority` trusts a PEM
// certificate authority in addition to the system's ones (the system store stays in use), and
// `mapHostToLoopback` makes connections to host:port go to 127.0.0.1 on another port while TLS
// still checks the real host name. Together they let loopback test servers answer for the
// library's real host names with no switch in the library's code.
// `trustForLoopbackOnly` trusts a certificate authority for addresses of https://127.0.0.1 only (the
// payment-server simulator a test-mode payment may be sent to): those transfers check the server
// against these authorities alone, and no other host ever sees them.
// Thread-safety: all calls from any thread; set the test hooks before starting transfers.

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/Export.h"
#include "platform/foundation/LibraryThread.h"
#include "platform/net/HttpTransport.h"

namespace plat {

class PLAT_EXPORT CurlHttpTransport : public HttpTransport {
public:
    CurlHttpTransport();
    ~CurlHttpTransport() override;
    CurlHttpTransport(const CurlHttpTransport&) = delete;
    CurlHttpTransport& operator=(const CurlHttpTransport&) = delete;

    HttpResult perform(const HttpRequest& request, const TransferOptions& options) override;
    void start(HttpRequest request, TransferOptions options, Completion done) override;

    // Trusts `pem` (one or more PEM certificates) for transfers to https://127.0.0.1 only.
    void trustForLoopbackOnly(std::string pem);
    static constexpr const char* kLoopbackAddress = "127.0.0.1";

private:
    friend class CurlHttpTransportTestAccess;

    // Test hook: trust `pem` (one or more PEM certificates) in addition to the system's authorities.
    void addTrustedCertificateAuthority(std::string pem);
    // Test hook: connections to `host`:`port` go to 127.0.0.1:`loopbackPort` instead (the URL, the
    // Host header and the TLS name check keep `host`).
    void mapHostToLoopback(std::string host, int port, int loopbackPort);

    // The transfers' threads, by number; shared with them, so that a worker whose completion
    // destroyed the transport still finds them.
    struct Workers;

    std::mutex mutex_;
    std::string extraAuthorities_;
    // The system's authorities plus the extra ones (an X509_STORE), made on first use.
    std::shared_ptr<void> trustStore_;
    std::string loopbackAuthorities_;
    // The extra and loopback authorities without the system's (an X509_STORE), made on first use.
    std::shared_ptr<void> loopbackStore_;
    std::vector<std::string> connectTo_;
    std::shared_ptr<Workers> workers_;
};

}  // namespace plat
