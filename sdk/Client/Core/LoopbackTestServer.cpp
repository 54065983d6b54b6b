#include "sdk/Client/Core/LoopbackTestServer.h"

#include <memory>
#include <mutex>

#include <vemo/VemoMobError.h>
#include <vemo/vemo_detail.h>

#include "platform/foundation/Once.h"
#include "platform/foundation/Permanent.h"
#include "platform/net/CurlHttpTransport.h"
#include "platform/net/HttpTransport.h"

namespace vemo {

namespace {

struct State {
    std::mutex mutex;  // guards setting
    std::optional<LoopbackTestServer::Setting> setting;
};

// A plat::Once, forgotten by the tests' process reset like every class-wide state.
State& state() {
    static plat::Permanent<plat::Once<std::shared_ptr<State>>> shared([] { return std::make_shared<State>(); });
    return *shared->get();
}

VemoMobError invalidArgument(const char* name) {
    return VemoMobError(std::string(VemoMobError::unexpectedErrorErrorCode), "Invalid argument",
                        VEMO_DETAIL_INVALID_ARGUMENT, name, true);
}

}  // namespace

std::string LoopbackTestServer::Setting::origin() const {
    return std::string("https://") + plat::CurlHttpTransport::kLoopbackAddress + ":" + std::to_string(port);
}

void LoopbackTestServer::use(int port, const std::string& authorityPem) {
    if (port < 1 || port > 65535) throw invalidArgument("port");
    if (authorityPem.find("-----BEGIN CERTIFICATE-----") == std::string::npos) throw invalidArgument("authority_pem");
    // The real transport is the one that reaches the simulator; a transport a test installed
    // trusts what the test gave it.
    if (auto* curl = dynamic_cast<plat::CurlHttpTransport*>(&plat::httpTransport()))
        curl->trustForLoopbackOnly(authorityPem);
    std::lock_guard lock(state().mutex);
    state().setting = Setting{port, authorityPem};
}

std::optional<LoopbackTestServer::Setting> LoopbackTestServer::current() {
    std::lock_guard lock(state().mutex);
    return state().setting;
}

}  // namespace vemo
