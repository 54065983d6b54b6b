// Fuzzes the interpretation of a payment-server answer: HTTP status, response headers, body bytes
// and transport errors. Input layout: byte 0 selects the transport outcome (bit 0: transport error,
// bit 1: time-out code, bit 2: no body, bit 3: no response), bytes 1-2 the status (big endian),
// then header lines "name: value" up to the first empty line, then the body.
// Every input must end in exactly one callback.
#include "platform/foundation/Env.h"
#include "sdk/Client/VADClient.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace {

plat::Ref<vemo::VADClient> gClient;
plat::Ref<vemo::VADConfig> gConfig;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    auto env = std::make_shared<plat::Env>();
    env->sdkBundleDir = std::string(VEMO_TEST_FIXTURES_DIR) + "/client/VemoPaymentSDK.bundle";
    plat::Env::install(env);
    gClient = vemo::VADClient::create();
    gConfig = std::make_shared<vemo::VADConfig>("key", "V4", "T1-fuzz-formToken", "Fuzz Shop", vemo::PaymentMode::test,
                                                false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const uint8_t mode = data[0];
    plat::HttpResponse response;
    response.status = (data[1] << 8) | data[2];
    std::string_view rest(reinterpret_cast<const char*>(data + 3), size - 3);
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (line.empty()) break;
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        std::string_view value = line.substr(colon + 1);
        if (!value.empty() && value.front() == ' ') value.remove_prefix(1);
        response.headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
    }
    std::optional<plat::UrlError> error;
    if (mode & 1) {
        plat::UrlError failure;
        failure.code = (mode & 2) ? plat::UrlError::kTimedOut : plat::UrlError::kNetworkConnectionLost;
        error = failure;
    }
    std::optional<plat::Bytes> body;
    if (!(mode & 4)) body = plat::Bytes(rest.begin(), rest.end());
    std::optional<plat::HttpResponse> maybeResponse;
    if (!(mode & 8)) maybeResponse = response;

    int calls = 0;
    vemo::VADClient::AnswerContext context{gClient,
                                           gConfig->serverUrl().absoluteString(),
                                           gConfig,
                                           [&](const std::optional<plat::Any>&) { ++calls; },
                                           [&](const vemo::VemoError&, const std::optional<plat::Any>&) { ++calls; },
                                           [&](const plat::Dict&) { ++calls; }};
    vemo::VADClient::handleProcessPaymentAnswer(context, body, maybeResponse, error);
    if (calls != 1) std::abort();
    return 0;
}
