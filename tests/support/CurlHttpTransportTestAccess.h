#pragma once
// Test support only (never part of the shipped library): reaches the real transport's test hooks,
// to trust a throw-away certificate authority next to the system's ones and to send a host's
// connections to a loopback server (see CurlHttpTransport.h).
// Thread-safety: as the hooks: set them before starting transfers.

#include <string>

#include "platform/net/CurlHttpTransport.h"

namespace plat {

class CurlHttpTransportTestAccess {
public:
    CurlHttpTransportTestAccess() = delete;

    static void addTrustedCertificateAuthority(CurlHttpTransport& transport, std::string pem) {
        transport.addTrustedCertificateAuthority(std::move(pem));
    }
    static void mapHostToLoopback(CurlHttpTransport& transport, std::string host, int port, int loopbackPort) {
        transport.mapHostToLoopback(std::move(host), port, loopbackPort);
    }
};

}  // namespace plat
