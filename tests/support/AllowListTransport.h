#pragma once
// A transport for the flow tests and the demo that reaches only the hosts it is given (the
// payment-server simulator): any other host fails at once with "cannot find host" (-1003), so the
// library's own traffic to real servers (the BIN-range refresh) never leaves the machine.
// A refused transfer completes at once, on the calling thread (also for `start`: the callers of the
// flow tests and the demo hold no lock of their own across `start`).
// Thread-safety: as the transport it wraps.

#include <memory>
#include <set>
#include <string>

#include "platform/net/HttpTransport.h"

namespace vemo::sim {
class PaymentServerSimulator;
}

namespace vemo::test {

class AllowListTransport : public plat::HttpTransport {
public:
    AllowListTransport(std::shared_ptr<plat::HttpTransport> inner, std::set<std::string> hosts);

    plat::HttpResult perform(const plat::HttpRequest& request, const plat::TransferOptions& options) override;
    void start(plat::HttpRequest request, plat::TransferOptions options, Completion done) override;

private:
    bool allowed(const plat::HttpRequest& request) const;
    static plat::HttpResult refused();

    std::shared_ptr<plat::HttpTransport> inner_;
    std::set<std::string> hosts_;
};

// A real HTTPS transport that trusts `simulator`'s authority, maps its host to it and reaches no
// other host.
std::shared_ptr<plat::HttpTransport> simulatorOnlyTransport(const sim::PaymentServerSimulator& simulator);

}  // namespace vemo::test
