/*
 * Runs an HTTPS server on loopback in a background thread and routes its requests to handlers the
 * tests register. The constructor obtains a certificate, installs one catch-all dispatcher for
 * each supported method, binds a port and starts listening. A request then passes through
 * dispatch, which records it and picks a handler under mutex_, wakes the waiters and runs the
 * handler unlocked. Routes, recorded requests and the recording switch are shared between the
 * tests and the server's threads, so they are read and written under that mutex.
 */
#include "tests/support/LoopbackHttpsServer.h"

#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <strings.h>

#include <stdexcept>

#include "platform/net/CurlHttpTransport.h"
#include "tests/support/CurlHttpTransportTestAccess.h"

namespace vemo::test {

namespace {

// Parses the PEM texts and installs them in the TLS context. The && chain stops at the first
// failure, so a certificate or key that did not parse is never passed on as null.
bool loadCertificate(SSL_CTX& context, const TestCertificateAuthority::Issued& issued) {
    BIO* certBio = BIO_new_mem_buf(issued.certificatePem.data(), static_cast<int>(issued.certificatePem.size()));
    X509* cert = PEM_read_bio_X509(certBio, nullptr, nullptr, nullptr);
    BIO_free(certBio);
    BIO* keyBio = BIO_new_mem_buf(issued.privateKeyPem.data(), static_cast<int>(issued.privateKeyPem.size()));
    EVP_PKEY* key = PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr);
    BIO_free(keyBio);
    bool ok = cert && key && SSL_CTX_use_certificate(&context, cert) == 1 &&
              SSL_CTX_use_PrivateKey(&context, key) == 1 && SSL_CTX_check_private_key(&context) == 1 &&
              SSL_CTX_set_min_proto_version(&context, TLS1_2_VERSION) == 1;
    // The context holds its own references to both, so the local ones are released on success and
    // on failure; freeing null does nothing.
    X509_free(cert);
    EVP_PKEY_free(key);
    return ok;
}

}  // namespace

std::optional<std::string> LoopbackHttpsServer::RecordedRequest::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        // Sizes are compared first because strncasecmp on the length of the name alone would
        // accept a longer header that merely starts with it. With a repeated header the first
        // value wins.
        if (key.size() == name.size() && strncasecmp(key.data(), name.data(), name.size()) == 0) return value;
    }
    return std::nullopt;
}

LoopbackHttpsServer::LoopbackHttpsServer(std::vector<std::string> hostNames,
                                         std::shared_ptr<TestCertificateAuthority> authority)
    : authority_(authority ? std::move(authority) : std::make_shared<TestCertificateAuthority>()),
      hostNames_(std::move(hostNames)) {
    auto issued = authority_->issue(hostNames_);
    serverCertificatePem_ = issued.certificatePem;
    // When loadCertificate returns false the server object is left invalid, which the next check
    // turns into an exception.
    server_ =
        std::make_unique<httplib::SSLServer>([issued](SSL_CTX& context) { return loadCertificate(context, issued); });
    if (!server_->is_valid()) throw std::runtime_error("loopback HTTPS server: bad TLS set-up");
    // Answers go out at once: with Nagle's algorithm the body waits for the client's delayed
    // acknowledgement of the headers (about 40 ms on loopback).
    server_->set_tcp_nodelay(true);
    auto dispatcher = [this](const httplib::Request& request, httplib::Response& response) {
        dispatch(request, response);
    };
    // The library keeps its handlers per method, so the same dispatcher is registered for each.
    // Matching every path here leaves the real routing to routes_, which can grow while the server
    // runs.
    for (const char* method : {"GET", "POST", "PUT", "DELETE", "PATCH", "OPTIONS"}) {
        std::string m = method;
        if (m == "GET")
            server_->Get(".*", dispatcher);
        else if (m == "POST")
            server_->Post(".*", dispatcher);
        else if (m == "PUT")
            server_->Put(".*", dispatcher);
        else if (m == "DELETE")
            server_->Delete(".*", dispatcher);
        else if (m == "PATCH")
            server_->Patch(".*", dispatcher);
        else
            server_->Options(".*", dispatcher);
    }
    // Binding happens before the thread starts, so the port is known once the constructor returns
    // and a bind failure is thrown to the caller.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("loopback HTTPS server: cannot bind 127.0.0.1");
    // The socket already listens: connections made before the accept loop starts wait in the backlog.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
}

LoopbackHttpsServer::~LoopbackHttpsServer() { stop(); }

void LoopbackHttpsServer::stop() {
    // A second call, such as the destructor's after an explicit stop, finds the thread already
    // joined and does nothing.
    if (!thread_.joinable()) return;
    // stop() only acts once the accept loop runs; wait for it to start.
    while (!server_->is_running()) std::this_thread::yield();
    server_->stop();
    thread_.join();
}

std::string LoopbackHttpsServer::url(std::string_view path, std::string_view host) const {
    return "https://" + std::string(host) + ":" + std::to_string(port_) + std::string(path);
}

void LoopbackHttpsServer::handle(std::string method, std::string pathPattern, Handler handler) {
    std::lock_guard lock(mutex_);
    // A malformed pattern makes std::regex throw here, before any route is added.
    routes_.push_back(Route{std::move(method), std::regex(pathPattern), std::move(handler)});
}

void LoopbackHttpsServer::trustIn(plat::CurlHttpTransport& transport) const {
    plat::CurlHttpTransportTestAccess::addTrustedCertificateAuthority(transport, caPem());
    for (const auto& host : hostNames_) {
        plat::CurlHttpTransportTestAccess::mapHostToLoopback(transport, host, 443, port_);
        plat::CurlHttpTransportTestAccess::mapHostToLoopback(transport, host, port_, port_);
    }
}

void LoopbackHttpsServer::dispatch(const httplib::Request& request, httplib::Response& response) {
    // The handler is copied out so that it runs without the lock: it may block, or call requests()
    // or handle() itself, without deadlocking on the mutex.
    Handler handler;
    {
        std::lock_guard lock(mutex_);
        if (recording_) {
            RecordedRequest record;
            record.method = request.method;
            record.path = request.path;
            record.host = request.get_header_value("Host");
            for (const auto& entry : request.headers) record.headers.emplace_back(entry.first, entry.second);
            record.body = request.body;
            requests_.push_back(std::move(record));
        }
        // Walks from the newest route to the oldest, so a test overrides a route by registering
        // another. The pattern must cover the whole path: /pay does not match /pay/1.
        for (auto it = routes_.rbegin(); it != routes_.rend(); ++it) {
            if (it->method == request.method && std::regex_match(request.path, it->pattern)) {
                handler = it->handler;
                break;
            }
        }
    }
    // Waiters are woken before the handler runs, so a test can see a request whose handler is
    // still blocked.
    arrived_.notify_all();
    if (handler) {
        handler(request, response);
    } else {
        response.status = 404;
        response.set_content("no handler", "text/plain");
    }
}

std::vector<LoopbackHttpsServer::RecordedRequest> LoopbackHttpsServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

size_t LoopbackHttpsServer::requestCount() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}

void LoopbackHttpsServer::clearRequests() {
    std::lock_guard lock(mutex_);
    // clear() would keep the vector's capacity; the swapped temporary takes the buffer and frees
    // it at the end of the statement.
    std::vector<RecordedRequest>().swap(requests_);
}

void LoopbackHttpsServer::setRecordingRequests(bool on) {
    std::lock_guard lock(mutex_);
    recording_ = on;
}

bool LoopbackHttpsServer::waitForRequests(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    // Requests already recorded count, so the wait may end at once. While recording is off the
    // count does not grow, and the wait can run to its timeout.
    return arrived_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

}  // namespace vemo::test
