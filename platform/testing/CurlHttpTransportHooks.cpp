// The real transport's test hooks (CurlHttpTransport.h), defined in the testing layer so that no
// shipped object holds them: only test programs and tools, which link this layer, reach them.
#include <string>

#include "platform/net/CurlHttpTransport.h"

namespace plat {

void CurlHttpTransport::addTrustedCertificateAuthority(std::string pem) {
    std::lock_guard lock(mutex_);
    if (!extraAuthorities_.empty() && extraAuthorities_.back() != '\n') extraAuthorities_ += '\n';
    extraAuthorities_ += pem;
    trustStore_.reset();
    loopbackStore_.reset();
}

void CurlHttpTransport::mapHostToLoopback(std::string host, int port, int loopbackPort) {
    std::lock_guard lock(mutex_);
    connectTo_.push_back(host + ":" + std::to_string(port) + ":127.0.0.1:" + std::to_string(loopbackPort));
}

}  // namespace plat
