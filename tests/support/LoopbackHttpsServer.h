#pragma once
// An HTTPS server on 127.0.0.1 (port picked by the OS) for tests, with its own throw-away
// certificate authority and a certificate for the host names it answers for. Tests register
// handlers (any time, also while it runs), read the requests it received, and point the real
// HTTP transport at it with `trustIn`: the transport then trusts the server's authority and sends
// the given host names to this port, so the library's real URLs reach the server unchanged.
//
//     LoopbackHttpsServer server({"api.example.test"});
//     server.handle("POST", "/pay", [](const httplib::Request& req, httplib::Response& res) {
//         res.set_content("{}", "application/json");
//     });
//     auto transport = std::make_shared<plat::CurlHttpTransport>();
//     server.trustIn(*transport);   // https://api.example.test/pay now reaches the server
//
// Handlers run on the server's worker threads. A handler that blocks (to simulate a stalled
// service) must be released before the server is destroyed.
// Thread-safety: every call from any thread.

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/TestCertificateAuthority.h"

namespace plat {
class CurlHttpTransport;
}

namespace vemo::test {

class LoopbackHttpsServer {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    struct RecordedRequest {
        std::string method;
        std::string path;
        std::string host;  // the Host header as sent
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;

        // The value of a header (case-insensitive), when present.
        std::optional<std::string> header(std::string_view name) const;
    };

    // Serves `hostNames` (plus 127.0.0.1) with a certificate from a new authority, or from
    // `authority` when given (several servers can share one authority).
    explicit LoopbackHttpsServer(std::vector<std::string> hostNames = {"localhost"},
                                 std::shared_ptr<TestCertificateAuthority> authority = nullptr);
    ~LoopbackHttpsServer();
    LoopbackHttpsServer(const LoopbackHttpsServer&) = delete;
    LoopbackHttpsServer& operator=(const LoopbackHttpsServer&) = delete;

    int port() const { return port_; }
    const std::vector<std::string>& hostNames() const { return hostNames_; }
    // "https://<host>:<port><path>"; host defaults to 127.0.0.1.
    std::string url(std::string_view path, std::string_view host = "127.0.0.1") const;
    // The authority's certificate (PEM) to trust.
    const std::string& caPem() const { return authority_->certificatePem(); }
    std::shared_ptr<TestCertificateAuthority> authority() const { return authority_; }
    // The server's own certificate (PEM), for clients that trust one certificate per host.
    const std::string& serverCertificatePem() const { return serverCertificatePem_; }

    // Answers `method` requests whose path fully matches `pathPattern` (ECMAScript regex). Later
    // registrations win over earlier ones for the same request. Unmatched requests get 404.
    void handle(std::string method, std::string pathPattern, Handler handler);

    // Trusts this server's authority in `transport` and maps every served host name, at port 443
    // and at this server's port, to this server.
    void trustIn(plat::CurlHttpTransport& transport) const;

    // The requests received since the start or the last `clearRequests`, in arrival order.
    std::vector<RecordedRequest> requests() const;
    size_t requestCount() const;
    // Forgets the recorded requests (their memory goes with them).
    void clearRequests();
    // Off: requests are answered but not recorded (a long run keeps nothing per request).
    void setRecordingRequests(bool on);
    // Waits until at least `count` requests have arrived (handler entered) or `timeout` passed,
    // counting from the last `clearRequests`.
    bool waitForRequests(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(30)) const;

    // Stops listening and joins the server thread (also done by the destructor).
    void stop();

private:
    struct Route {
        std::string method;
        std::regex pattern;
        Handler handler;
    };
    void dispatch(const httplib::Request& request, httplib::Response& response);

    std::shared_ptr<TestCertificateAuthority> authority_;
    std::vector<std::string> hostNames_;
    std::string serverCertificatePem_;
    std::unique_ptr<httplib::SSLServer> server_;
    int port_ = 0;
    std::thread thread_;

    mutable std::mutex mutex_;
    mutable std::condition_variable arrived_;
    std::vector<Route> routes_;
    std::vector<RecordedRequest> requests_;
    bool recording_ = true;
};

}  // namespace vemo::test
