#pragma once
// An HTTPS server on 127.0.0.1 (port chosen by the system) with a throw-away certificate authority
// and a server certificate for one host name (and 127.0.0.1), both generated at start-up. Clients
// trust `authorityPem()` and map the host name to the loopback port.
// Threads: `start` runs the listener on its own thread; `stop` joins it. Routes are added on
// `http()` before `start`.

#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace vemo::sim {

class SimServer {
public:
    // Throws std::runtime_error when the keys, certificates or socket cannot be made.
    explicit SimServer(std::string host);
    ~SimServer();
    SimServer(const SimServer&) = delete;
    SimServer& operator=(const SimServer&) = delete;

    httplib::Server& http();
    void start();
    // Stops listening (later connections are refused) and joins the listener thread.
    void stop();

    int port() const { return port_; }
    const std::string& host() const { return host_; }
    const std::string& authorityPem() const { return authorityPem_; }

private:
    struct Tls;

    std::string host_;
    std::string authorityPem_;
    std::unique_ptr<Tls> tls_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace vemo::sim
