/*
 * Puts a host check in front of another transport. Both the blocking and the asynchronous call
 * make the same check first, then either hand the request on unchanged or answer with a result
 * that carries just an error. The factory at the end builds the simulator's variant.
 */
#include "tests/support/AllowListTransport.h"

#include "platform/net/CurlHttpTransport.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/UrlError.h"
#include "platform/testing/FakeHttpTransport.h"
#include "tools/sim/PaymentServerSimulator.h"

namespace vemo::test {

AllowListTransport::AllowListTransport(std::shared_ptr<plat::HttpTransport> inner, std::set<std::string> hosts)
    : inner_(std::move(inner)), hosts_(std::move(hosts)) {}

bool AllowListTransport::allowed(const plat::HttpRequest& request) const {
    // The host must equal an entry in full, so a subdomain is not covered by its parent, and an
    // empty set refuses everything.
    return hosts_.count(request.url.host()) > 0;
}

plat::HttpResult AllowListTransport::refused() {
    return plat::HttpResult{std::nullopt, std::nullopt, plat::makeUrlError(plat::UrlError::kCannotFindHost)};
}

plat::HttpResult AllowListTransport::perform(const plat::HttpRequest& request, const plat::TransferOptions& options) {
    return allowed(request) ? inner_->perform(request, options) : refused();
}

void AllowListTransport::start(plat::HttpRequest request, plat::TransferOptions options, Completion done) {
    if (allowed(request))
        inner_->start(std::move(request), std::move(options), std::move(done));
    else
        done(refused());
}

std::shared_ptr<plat::HttpTransport> simulatorOnlyTransport(const sim::PaymentServerSimulator& simulator) {
    auto curl = std::make_shared<plat::CurlHttpTransport>();
    // Trust is set up before the transport is wrapped and returned, hence before a transfer can
    // start.
    simulator.trustIn(*curl);
    return std::make_shared<AllowListTransport>(curl, std::set<std::string>{simulator.options().host});
}

}  // namespace vemo::test
