// The payment's own values kept out of error events and console lines (sdk/Util/SensitiveValues.h):
// where a value is found, how a set's life bounds it, and that events redact the texts that come
// from outside the library while the library's own words and figures stay whole.
#include "sdk/Util/SensitiveValues.h"

#include "platform/foundation/Base64.h"
#include "platform/reporting/CredentialFingerprint.h"
#include "sdk/Util/ErrorTracker.h"
#include "sdk/Util/EventRedaction.h"
#include "sdk/Util/SDKLogger.h"
#include "tests/core/CoreFixture.h"
#include "tests/core/TempBundle.h"

#include <vemo/VemoError.h>
#include <vemo/VemoMobError.h>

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

    // In a document, also as a JSON number; other numbers stay.
    const plat::Any parsed(plat::Dict{
        {"739", plat::Any("x")},
        {"list", plat::Any(plat::Array{plat::Any("11/2031"), plat::Any(739), plat::Any(7390), plat::Any(73.9)})}});
    EXPECT_EQ(
        SensitiveValues::redactDocument(parsed).description(),
        plat::Any(
            plat::Dict{{R, plat::Any("x")},
                       {"list", plat::Any(plat::Array{plat::Any(R), plat::Any(R), plat::Any(7390), plat::Any(73.9)})}})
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

// A security code with leading zeros that a server echoes as a JSON number loses them ("073" comes
// back as 73): the number is the value all the same. Other numbers stay, and zeros alone never
// stand for every 0.
TEST(SensitiveValues, DigitsWithLeadingZerosFoundAsTheNumberJsonWrites) {
    struct Case {
        const char* value;
        plat::Any echoed;
        bool redacted;
    };
    const Case cases[] = {
        {"073", plat::Any(73), true},  {"073", plat::Any(730), false}, {"073", plat::Any(7.3), false},
        {"0073", plat::Any(73), true}, {"007", plat::Any(7), true},    {"739", plat::Any(739), true},
        {"000", plat::Any(0), false},  {"0A7", plat::Any(7), false},
    };
    for (const auto& c : cases) {
        auto payment = SensitiveValues::create();
        payment->add(c.value);
        const plat::Any echoed(plat::Dict{{"securityCode", c.echoed}});
        const std::string expected =
            c.redacted ? plat::Any(plat::Dict{{"securityCode", plat::Any(R)}}).description() : echoed.description();
        EXPECT_EQ(SensitiveValues::redactDocument(echoed).description(), expected)
            << "value " << c.value << " echoed as " << c.echoed.description();
    }
}

class SensitiveValuesReportingTest : public vemo::test::CoreFixture {};

// A security code equal to an HTTP status, a body's length and a count: the event and the console
// show them whole (a redaction there would tell the code), while what came from outside the
// library (a server's error messages and answer, a page's message) has the code redacted.
TEST_F(SensitiveValuesReportingTest, TheLibrarysOwnFiguresStayWholeAndServerTextsAreRedacted) {
    vemo::test::TempBundle bundle(
        {{{"ActiveLog", std::string("true")},
          {"ErrorReportingKey", plat::base64Encode("https://0123456789abcdef@errors.vemo.test/7")}}});
    bundle.install();
    auto payment = SensitiveValues::create();
    payment->add("739");
    payment->add("11/2031");
    payment->add("Jeanne Dupont");

    ErrorTracker::send("Logger", "before set-up: HTTP status 739");
    ErrorTracker::initErrorTracker("12345678:testpublickey_k");
    ErrorTracker::addExtra("serverUrl", "https://127.0.0.1:739/api");
    const std::string fingerprint = plat::credentialFingerprint(std::string(739, '.'));
    ASSERT_EQ(fingerprint.rfind("length=739;sha256=", 0), 0u);
    const vemo::VemoError serverError("PSP_739", "code 739 refused", "ACQ_739", "for Jeanne Dupont, 11\\/2031", true);
    ErrorTracker::send("Logger 739", "HTTP status 739", 1,
                       {{"HTTP status", "739"}, {"answer", fingerprint + ";type=text/html"}, {"attempts", "739"}},
                       serverError);
    const vemo::VemoMobError libraryError("MOB_007", "Invalid response of Vemo Rest API", "", "after 739 tries", true);
    ErrorTracker::send("Logger", "own error", 1, {}, libraryError);
    ErrorTracker::sendWithExtras("Logger", "costly", 3, [] {
        const plat::Any answer(plat::Dict{{"securityCode", plat::Any(739)},
                                          {"status", plat::Any(739.5)},
                                          {"echo", plat::Any("cvv=739&name=Jeanne%20Dupont")}});
        return ErrorTracker::Extras{{"answer", vemo::EventRedaction::serverAnswer(answer)},
                                    {"page", vemo::EventRedaction::foreignText("page said 739")}};
    });
    vemo::SDKLogger::log({"line", "HTTP status", "739"});

    const auto client = reporting->lastClient();
    ASSERT_TRUE(client);
    EXPECT_EQ(client->extras().at("serverUrl"), "https://127.0.0.1:739/api");
    const auto events = client->events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].logger, "Logger 739");
    EXPECT_EQ(events[0].message, "HTTP status 739");
    EXPECT_EQ(events[0].extras, (std::map<std::string, std::string>{{"HTTP status", "739"},
                                                                    {"answer", fingerprint + ";type=text/html"},
                                                                    {"attempts", "739"},
                                                                    {"errorCode", "PSP_739"},
                                                                    {"errorMessage", "code " + R + " refused"},
                                                                    {"detailedErrorCode", "ACQ_739"},
                                                                    {"detailedErrorMessage", "for " + R + ", " + R}}));
    EXPECT_EQ(events[1].extras.at("detailedErrorMessage"), "after 739 tries");
    EXPECT_EQ(events[2].extras.at("answer"), plat::Any(plat::Dict{{"securityCode", plat::Any(R)},
                                                                  {"status", plat::Any(739.5)},
                                                                  {"echo", plat::Any("cvv=" + R + "&name=" + R)}})
                                                 .description());
    EXPECT_EQ(events[2].extras.at("page"), "page said " + R);
    EXPECT_EQ(console->take(),
              "before set-up: HTTP status 739\nHTTP status 739\nown error\ncostly\nline HTTP status 739\n");
}

}  // namespace
