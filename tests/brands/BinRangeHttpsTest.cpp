// The refresh against a loopback HTTPS server with the real transport: a trusted server's file is
// stored; a server whose certificate the transport does not trust, or that answers an error
// status, leaves the default copy in place.
#include "BrandsTestEnv.h"

#include "platform/foundation/Url.h"
#include "platform/net/CurlHttpTransport.h"
#include "sdk/Scheduler/Domain.h"
#include "tests/support/CurlHttpTransportTestAccess.h"
#include "tests/support/LoopbackHttpsServer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace vemo {
namespace {

using testing_brands::BrandsTestEnv;

// A valid file that differs from the bundled one, so the stored text shows which of the two was
// kept. Where a test expects a refusal, the body cannot be the cause.
const char* const kServed = R"({"ranges": {"3": {"t": 1}}, "values": {"1": "AMEX"}})";

std::string bundleDefaultCopy() {
    std::ifstream in(std::string(VEMO_BUNDLE_SOURCE_DIR) + "/BINRangeFile.json", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Puts the real transport into the test environment while files, queues and events stay under the
// environment's control.
class BinRangeOverHttps : public testing::Test {
protected:
    void SetUp() override {
        // Host and path come from the address a refresh uses by default, so the loopback server
        // stands in for exactly that address.
        const auto url = *plat::Url::parse(Domain::kPlatformFranceUrl);
        host = url.host();
        path = url.path();
        server = std::make_unique<test::LoopbackHttpsServer>(std::vector<std::string>{host});
        transport = std::make_shared<plat::CurlHttpTransport>();
        // Must happen before a refresh. The fixture keeps its own pointer to the same transport so
        // that a test can still change its trust and host mapping.
        env.env.env().http = transport;
    }

    // A missing file reads as an empty string, which differs from the served text.
    std::string stored() {
        auto bytes = env.fs->contents(env.libraryFile());
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
    }

    // The call only queues the work; running the queues carries out the download, so stored() can
    // be read straight afterwards.
    void refresh() {
        BinRangeScheduler::checkAndUpdateBinRangeFile(std::nullopt);
        env.env.queues().runAll();
    }

    BrandsTestEnv env;
    std::string host, path;
    std::unique_ptr<test::LoopbackHttpsServer> server;
    std::shared_ptr<plat::CurlHttpTransport> transport;
};

TEST_F(BinRangeOverHttps, StoresTheFileOfATrustedServer) {
    server->handle("GET", path, [](const httplib::Request&, httplib::Response& res) {
        res.set_content(kServed, "application/json");
    });
    // Has to come before the refresh: without it the transport refuses the certificate, as the
    // last test shows.
    server->trustIn(*transport);
    refresh();
    EXPECT_EQ(stored(), kServed);
    ASSERT_EQ(server->requestCount(), 1u);
    // rfind with position 0 tests for a prefix, so a port after the host name is allowed.
    EXPECT_EQ(server->requests()[0].host.rfind(host, 0), 0u);
    EXPECT_TRUE(env.events().empty());
}

TEST_F(BinRangeOverHttps, AnErrorStatusLeavesTheDefaultCopy) {
    server->handle("GET", path, [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        // The body is a good file, so the status alone must keep it from being stored.
        res.set_content(kServed, "application/json");
    });
    server->trustIn(*transport);
    refresh();
    EXPECT_EQ(stored(), bundleDefaultCopy());
    ASSERT_EQ(env.events().size(), 1u);
    EXPECT_EQ(env.events()[0].message, "Cannot recover bin range file from server.");
}

TEST_F(BinRangeOverHttps, AnUntrustedCertificateIsRefused) {
    server->handle("GET", path, [](const httplib::Request&, httplib::Response& res) {
        res.set_content(kServed, "application/json");
    });
    plat::CurlHttpTransportTestAccess::mapHostToLoopback(*transport, host, 443,
                                                         server->port());  // reachable, but its authority is unknown
    refresh();
    EXPECT_EQ(stored(), bundleDefaultCopy());
    // The connection fails during the TLS handshake, before any HTTP request is sent, so the
    // handler is not reached.
    EXPECT_EQ(server->requestCount(), 0u);
    ASSERT_EQ(env.events().size(), 1u);
    EXPECT_EQ(env.events()[0].message, "Cannot recover bin range file from server.");
}

}  // namespace
}  // namespace vemo
