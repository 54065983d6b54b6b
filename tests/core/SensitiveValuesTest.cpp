// The payment's own values kept out of error events and console lines (sdk/Util/SensitiveValues.h):
// where a value is found, how a set's life bounds it, and that the tracker and the console log
// both redact every text they write.
#include "sdk/Util/SensitiveValues.h"

#include "platform/foundation/Base64.h"
#include "sdk/Util/ErrorTracker.h"
#include "sdk/Util/SDKLogger.h"
#include "tests/core/CoreFixture.h"
#include "tests/core/TempBundle.h"

#include <vemo/VemoError.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vemo::ErrorTracker;
using vemo::SensitiveValues;

const std::string R = "<REDACTED>";

TEST(SensitiveValues, FoundWholeAsWrittenEscapedAndEncoded) {
    auto payment = SensitiveValues::create();
    for (const char* value :
         {"4970100000000014", "11/2031", "739", "José Dupont", "jd@example.com", "06", "T1formTokenAbc"}) {
        payment->add(value);
    }
    const std::pair<std::string, std::string> cases[] = {
        {"{\"securityCode\":\"739\",\"expiryDate\":\"11/2031\"}",
         "{\"securityCode\":\"" + R + "\",\"expiryDate\":\"" + R + "\"}"},
        {"pan=4970100000000014&cvv739&name=Jos%C3%A9%20Dupont&mail=jd%40example.com",
         "pan=" + R + "&cvv" + R + "&name=" + R + "&mail=" + R},
        {"{\"expiryDate\":\"11\\/2031\",\"cardHolderName\":\"Jos\\u00E9 Dupont\"}",
         "{\"expiryDate\":\"" + R + "\",\"cardHolderName\":\"" + R + "\"}"},
        {"holder JOSÉ DUPONT", "holder JOSÉ DUPONT"},  // ASCII case only: É is not é
        {"holder JOSé DUPONT, token t1formtokenabc.", "holder " + R + ", token " + R + "."},
        // Not inside a longer run of digits, or of letters and digits.
        {"order 17390, code PSP_7391, 4970100000000014 5", "order 17390, code PSP_7391, " + R + " 5"},
        {"José Dupontel, xT1formTokenAbc", "José Dupontel, xT1formTokenAbc"},
        // Values too short to look for are not kept.
        {"phone 06", "phone 06"},
    };
    for (const auto& [given, redacted] : cases) EXPECT_EQ(SensitiveValues::redact(given), redacted) << given;

    const plat::Any parsed(
        plat::Dict{{"739", plat::Any("x")}, {"list", plat::Any(plat::Array{plat::Any("11/2031"), plat::Any(739)})}});
    EXPECT_EQ(SensitiveValues::redactDocument(parsed).description(),
              plat::Any(plat::Dict{{R, plat::Any("x")}, {"list", plat::Any(plat::Array{plat::Any(R), plat::Any(739)})}})
                  .description());

    // A set's values are looked for while it lives, and only then.
    auto other = SensitiveValues::create();
    other->add("Mar");
    EXPECT_EQ(SensitiveValues::redact("739 Mar"), R + " " + R);
    payment.reset();
    EXPECT_EQ(SensitiveValues::redact("739 Mar"), "739 " + R);
    other.reset();
    EXPECT_EQ(SensitiveValues::redact("739 Mar"), "739 Mar");
}

class SensitiveValuesReportingTest : public vemo::test::CoreFixture {};

TEST_F(SensitiveValuesReportingTest, EveryTextOfEventsAndConsoleLinesIsRedacted) {
    vemo::test::TempBundle bundle(
        {{{"ActiveLog", std::string("true")},
          {"ErrorReportingKey", plat::base64Encode("https://0123456789abcdef@errors.vemo.test/7")}}});
    bundle.install();
    auto payment = SensitiveValues::create();
    payment->add("739");
    payment->add("11/2031");
    payment->add("Jeanne Dupont");

    ErrorTracker::send("Logger", "before set-up 739");
    ErrorTracker::initErrorTracker("12345678:testpublickey_k");
    ErrorTracker::addExtra("holder", "Jeanne Dupont");
    const vemo::VemoError error("PSP_739", "code 739 refused", "11/2031", "for Jeanne Dupont", true);
    ErrorTracker::send("Logger 739", "echo {\"securityCode\":\"739\"}", 1, {{"Jeanne Dupont", "expiry 11/2031"}},
                       error);
    ErrorTracker::sendWithExtras("Logger", "costly", 3, [] {
        return ErrorTracker::Extras{{"answer", "cvv=739&name=Jeanne%20Dupont"}};
    });
    vemo::SDKLogger::log({"line", "739", "11/2031"});

    const auto client = reporting->lastClient();
    ASSERT_TRUE(client);
    EXPECT_EQ(client->extras().at("holder"), R);
    const auto events = client->events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].logger, "Logger " + R);
    EXPECT_EQ(events[0].message, "echo {\"securityCode\":\"" + R + "\"}");
    EXPECT_EQ(events[0].extras, (std::map<std::string, std::string>{{R, "expiry " + R},
                                                                    {"errorCode", "PSP_" + R},
                                                                    {"errorMessage", "code " + R + " refused"},
                                                                    {"detailedErrorCode", R},
                                                                    {"detailedErrorMessage", "for " + R}}));
    EXPECT_EQ(events[1].extras.at("answer"), "cvv=" + R + "&name=" + R);
    EXPECT_EQ(console->take(),
              "before set-up " + R + "\necho {\"securityCode\":\"" + R + "\"}\ncostly\nline " + R + " " + R + "\n");
}

}  // namespace
