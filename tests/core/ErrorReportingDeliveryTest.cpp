// An error event travels through the real HTTPS client to a loopback receiver, masked.
#include "sdk/Util/ErrorTracker.h"

#include "platform/foundation/Base64.h"
#include "platform/net/CurlHttpTransport.h"
#include "platform/reporting/HttpsErrorReportingClient.h"
#include "tests/core/CoreFixture.h"
#include "tests/core/TempBundle.h"
#include "tests/support/LoopbackHttpsServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using vemo::ErrorTracker;
using vemo::test::InfoEntries;
using vemo::test::TempBundle;

// Starts from the common fixture, but the test replaces its recording factory with the real HTTPS
// one.
class ErrorReportingDeliveryTest : public vemo::test::CoreFixture {};

TEST_F(ErrorReportingDeliveryTest, MaskedEventReachesTheReceiver) {
    vemo::test::LoopbackHttpsServer server({"errors.vemo.test"});
    // The path follows from the reporting address set below, whose last part, "7", becomes the
    // "/api/7/" segment.
    server.handle("POST", "/api/7/store/", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(R"({"id":"1"})", "application/json");
    });
    auto transport = std::make_shared<plat::CurlHttpTransport>();
    // The client must accept the loopback server's certificate, or the TLS handshake would fail
    // and no request would arrive.
    server.trustIn(*transport);

    TempBundle library;  // the crash report's folder
    plat::HttpsErrorReportingConfig config;
    config.transport = transport;
    config.libraryDir = library.path();
    // The factory has to be in place before initErrorTracker, which creates the client from it.
    env.env().errorReporting = std::make_shared<plat::HttpsErrorReportingFactory>(config);

    TempBundle bundle(InfoEntries{
        {"CFBundleShortVersionString", std::string("4.5.6")},
        {"ErrorReportingKey", plat::base64Encode(std::string("https://0123456789abcdef@errors.vemo.test/7"))}});
    bundle.install();

    // Set-up comes before send, because without a client the message is only logged.
    ErrorTracker::initErrorTracker("12345678:testpublickey_loopback");
    ErrorTracker::send("VemoPaymentSDK.Test", "card 4970100000000003 then 5017 6700 0000 6700 declined", 2,
                       {{"answer", "pan=4970-1000-0000-0003"}});

    // Delivery is awaited for up to 30 seconds. ASSERT stops the test on a timeout, since front()
    // on an empty list is undefined.
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(30)));
    const auto request = server.requests().front();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/api/7/store/");
    const std::string& body = request.body;
    // Masking keeps the first and last four digits: 4970100000000003 becomes 4970, the mark, then
    // 0003. The spaced number loses its inner spaces as well, while the words around both numbers
    // stay.
    EXPECT_NE(body.find("card 4970<MASKED_SENSITIVE_DATA>0003 then 5017<MASKED_SENSITIVE_DATA>6700 declined"),
              std::string::npos)
        << body;
    EXPECT_NE(body.find("pan=4970<MASKED_SENSITIVE_DATA>0003"), std::string::npos) << body;
    EXPECT_NE(body.find("12345678:testpublickey_loopback"), std::string::npos) << body;
    EXPECT_NE(body.find("4.5.6"), std::string::npos) << body;
    // The positive checks would still pass if a raw number also appeared elsewhere in the body, so
    // fragments from the middle of each written form are searched for too.
    EXPECT_EQ(body.find("4970100000000003"), std::string::npos);
    EXPECT_EQ(body.find("6700 0000"), std::string::npos);
    EXPECT_EQ(body.find("1000-0000"), std::string::npos);
}

}  // namespace
