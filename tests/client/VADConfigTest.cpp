/*
 * Checks how a VADConfig turns a formToken and an API version into the payment address, and which
 * error and reporting event a failed construction leaves behind. It also checks when the loopback
 * test server replaces the platform's address, and which values clean() drops. The address is
 * settled during construction, so each case builds a new config and then reads serverUrl() or
 * catches the VemoMobError. Reported events and extras outlive a single config, so the tests
 * compare them with an earlier state.
 */
#include "platform/foundation/Base64.h"
#include "platform/reporting/CredentialFingerprint.h"
#include "tests/client/ClientFixture.h"

#include <vemo/Vemo.h>
#include <vemo/VemoMobError.h>

#include <utility>
#include <vector>

namespace vemo::clienttest {
namespace {

// Adds nothing to ClientFixture; it gives these tests a suite name of their own, while sim_ and
// reporting_ come from the base.
class VADConfigTest : public ClientFixture {};

struct AddressCase {
    const char* name;
    // The first two characters select the platform entry, so "T1" and "S1" lead to different
    // domains and "ZZ" to none.
    std::string formToken;
    std::string apiVersion;
    std::optional<std::string> address;  // absent: construction fails
    // Empty means that the error must carry an empty detail code, not that the code goes
    // unchecked.
    std::string detailCode;  // of the failure
    bool domainEvent;  // one "Domain not secure" event
};

TEST_F(VADConfigTest, DerivesTheProcessPaymentAddress) {
    // Makes each two-character prefix a token of 12 characters. The prefix alone is not enough:
    // "T1" without the tail fails, although its platform is known.
    const std::string tail = "0123456789";
    const AddressCase cases[] = {
        {"plain https", "T1" + tail, "V4", "https://api.vemo-sim.test/api-payment/V4/Charge/Public/ProcessPayment/2",
         "", false},
        {"HTTPS in capitals keeps the domain's case", "U1" + tail, "V4",
         "HTTPS://API.Vemo-Sim.test/api-payment/V4/Charge/Public/ProcessPayment/2", "", false},
        {"trailing slash gives two slashes", "S1" + tail, "V4",
         "https://api.vemo-sim.test//api-payment/V4/Charge/Public/ProcessPayment/2", "", false},
        {"domain path kept", "P1" + tail, "V4",
         "https://api.vemo-sim.test/base/api-payment/V4/Charge/Public/ProcessPayment/2", "", false},
        {"version is one encoded segment", "T1" + tail, "V4/../x?y#z",
         "https://api.vemo-sim.test/api-payment/V4%2F..%2Fx%3Fy%23z/Charge/Public/ProcessPayment/2", "", false},
        {"plain http is not secure", "H1" + tail, "V4", std::nullopt, "MOB_DETAIL_008", true},
        {"space before the scheme is not secure", "W1" + tail, "V4", std::nullopt, "MOB_DETAIL_008", true},
        {"space further on is no URL", "X1" + tail, "V4", std::nullopt, "", false},
        {"unknown platform", "ZZ" + tail, "V4", std::nullopt, "MOB_DETAIL_007", false},
        {"entry without api", "N1" + tail, "V4", std::nullopt, "MOB_DETAIL_007", false},
        {"two characters give no platform", "T1", "V4", std::nullopt, "", false},
        {"empty formToken", "", "V4", std::nullopt, "", false},
        {"empty version fails like a bad address", "T1" + tail, "", std::nullopt, "", false},
    };
    for (const auto& c : cases) {
        // Events add up from row to row, so each row is measured against the count before it, not
        // against zero.
        const size_t eventsBefore = events().size();
        if (c.address) {
            const auto config = makeConfig(c.formToken, c.apiVersion);
            // For the version "V4/../x?y#z" the expected segment is "V4%2F..%2Fx%3Fy%23z": its
            // slashes, question mark and hash are encoded, so they cannot add path segments or
            // start a query or fragment.
            EXPECT_EQ(config->serverUrl().absoluteString(), *c.address) << c.name;
            EXPECT_EQ(events().size(), eventsBefore) << c.name;
            // A constructed config has no error to inspect, so detailCode and domainEvent are not
            // read for rows with an address.
            continue;
        }
        // A plain try block, not EXPECT_THROW, because the fields of the caught error are compared
        // below.
        try {
            makeConfig(c.formToken, c.apiVersion);
            ADD_FAILURE() << c.name << ": constructed";
        } catch (const VemoMobError& error) {
            // Code, message and technical flag are the same for every failing row; the detail code
            // tells an insecure domain (MOB_DETAIL_008) from a platform without a usable entry
            // (MOB_DETAIL_007), and is empty for the other failures.
            EXPECT_EQ(error.errorCode(), "MOB_999") << c.name;
            EXPECT_EQ(error.errorMessage(), "Unexpected error") << c.name;
            EXPECT_TRUE(error.isTechnicalError()) << c.name;
            EXPECT_EQ(error.detailErrorCode(), c.detailCode) << c.name;
        }
        const auto all = events();
        // Must be an ASSERT: without a new event, back() below would read an older event, or an
        // empty list. The count also shows that failures other than an insecure domain report
        // nothing.
        ASSERT_EQ(all.size(), eventsBefore + (c.domainEvent ? 1 : 0)) << c.name;
        if (c.domainEvent) {
            const auto& event = all.back();
            EXPECT_EQ(event.logger, "VADConfig");
            EXPECT_EQ(event.message, "Domain not secure");
            EXPECT_EQ(event.extras.at("detailedErrorCode"), "MOB_DETAIL_008");
            EXPECT_TRUE(event.extras.count("InvalidPlatformMapping")) << c.name;
        }
    }
}

// The loopback test server serves a payment only when the key is a test key and the description
// says TEST: a description alone (protected by its checksum only) never sends a production key's
// card data there, nor does a test key with a production description.
TEST_F(VADConfigTest, ALoopbackTestServerTakesOnlyTestModePaymentsOfATestKey) {
    const std::string token = "T1" + std::string("0123456789");
    const std::string path = "/api-payment/V4/Charge/Public/ProcessPayment/2";
    const std::string platform = "https://api.vemo-sim.test" + path;
    const std::string loopback = "https://127.0.0.1:8443" + path;
    const std::string testKey = "69876357:testpublickey_DEMOPUBLICKEY95me92597fd28tGD4r5";
    const std::string productionKey = "69876357:publickey_DEMOPUBLICKEY95me92597fd28tGD4r5";
    // Calls the constructor directly, since key and mode have to vary here as well as the
    // formToken.
    const auto address = [&](const std::string& key, PaymentMode mode, const std::string& formToken) {
        return VADConfig(key, "V4", formToken, "Sim Shop", mode, false).serverUrl().absoluteString();
    };
    // Refused arguments change nothing.
    for (const auto& [port, pem] : std::vector<std::pair<int, std::string>>{
             {0, sim_->certificateAuthorityPem()}, {65536, sim_->certificateAuthorityPem()}, {8443, "not a PEM"}}) {
        // Each row has one bad argument: ports 0 and 65536 lie just outside the range 1 to 65535,
        // and the last row pairs a usable port with text that is no certificate.
        EXPECT_THROW(Vemo::useLoopbackTestServer(port, pem), VemoMobError) << port;
        // A test key with a test payment would go to the loopback server if the refused call had
        // taken effect. This has to run before the accepted call below, after which the same
        // arguments give the loopback address.
        EXPECT_EQ(address(testKey, PaymentMode::test, token), platform) << port;
    }
    Vemo::useLoopbackTestServer(8443, sim_->certificateAuthorityPem());
    const struct {
        const char* what;
        std::string key;
        PaymentMode mode;
        std::string formToken;
        std::string address;
    } cases[] = {
        {"test key, test description", testKey, PaymentMode::test, token, loopback},
        {"production key, test description", productionKey, PaymentMode::test, token, platform},
        {"test key, production description", testKey, PaymentMode::production, token, platform},
        {"production key, production description", productionKey, PaymentMode::production, token, platform},
        {"not a key, test description", "k", PaymentMode::test, token, platform},
        // Even a platform the bundle does not know: the test server answers for every test payment.
        {"test payment of an unknown platform", testKey, PaymentMode::test, "ZZ0123456789", loopback},
    };
    // "ZZ" fails with MOB_DETAIL_007 in the table of the first test but yields an address here, so
    // the loopback choice does not depend on the platform being found.
    for (const auto& c : cases) EXPECT_EQ(address(c.key, c.mode, c.formToken), c.address) << c.what;
}

TEST_F(VADConfigTest, SetsReportExtrasAndCleansOnlyTheRunningValues) {
    const std::string token = mintToken();
    auto config = makeConfig(token);
    const auto extras = reporting_->lastClient()->extras();
    // The formToken pays for its payment: only its fingerprint is reported.
    EXPECT_EQ(extras.at("formToken"), plat::credentialFingerprint(token));
    EXPECT_EQ(extras.at("formToken").find(token), std::string::npos);
    EXPECT_EQ(extras.at("serverUrl"), "https://api.vemo-sim.test/api-payment/V4/Charge/Public/ProcessPayment/2");
    EXPECT_FALSE(config->deviceInfo());
    EXPECT_FALSE(config->instructionResult());
    EXPECT_FALSE(config->ecsPaymentId());

    // All three values are set first, so that the checks after clean() can tell a kept value from
    // one that was never there.
    config->setDeviceInfo(plat::Dict{{"colorDepth", 24}});
    config->setInstructionResult(plat::Dict{{"id", "x"}});
    config->setEcsPaymentId("pid");
    config->clean();
    // The second call checks that cleaning an already cleaned config is harmless and still leaves
    // the device info in place.
    config->clean();
    EXPECT_EQ(config->deviceInfo(), (plat::Dict{{"colorDepth", 24}}));
    EXPECT_FALSE(config->instructionResult());
    EXPECT_FALSE(config->ecsPaymentId());
    EXPECT_EQ(config->formToken(), token);
    EXPECT_EQ(config->shopName(), "Sim Shop");

    // A failing construction has set the formToken extra already.
    EXPECT_THROW(makeConfig("ZZ-unknown-platform"), VemoMobError);
    // The extra held the first token's fingerprint until now, so this match shows that the failed
    // construction replaced it before throwing.
    EXPECT_EQ(reporting_->lastClient()->extras().at("formToken"), plat::credentialFingerprint("ZZ-unknown-platform"));
}

}  // namespace
}  // namespace vemo::clienttest
