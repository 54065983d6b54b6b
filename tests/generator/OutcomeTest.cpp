// Which errors close the form, and the banner text of those that stay.
#include "platform/testing/RecordingErrorReporting.h"
#include "platform/testing/TestEnv.h"
#include "sdk/Engine/PaymentForm/Generator/PaymentOutcome.h"
#include "sdk/Util/ErrorTracker.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vemo {
namespace {

// Checks the two decisions taken for a failed payment, without a generator or a screen.
// endsPayment tells from the error's code, and in its second form also from the server's answer,
// whether the form closes. composeMessage builds the banner for an error that stays, and reports
// to the error tracker when it has no text of its own for the code. The tracker needs a test
// environment, hence the fixture for the banner cases.
TEST(PaymentOutcome, ClosingCodes) {
    struct Case {
        const char* code;
        bool ends;
    };
    // INT_ is a prefix, and the bare "INT_" already matches. The other closing codes must match
    // whole and in case: "MOB_0080", " MOB_008" and "mob_008" all stay on the form.
    const std::vector<Case> cases = {
        {"MOB_008", true},  {"MOB_009", true},  {"MOB_999", true},   {"MOB_010", true},   {"PSP_108", true},
        {"MOB_005", true},  {"MOB_012", true},  {"INT_", true},      {"INT_905", true},   {"int_905", false},
        {"Int_905", false}, {"MOB_006", false}, {"MOB_007", false},  {"PSP_002", false},  {"PSP_099", false},
        {"", false},        {"mob_008", false}, {" MOB_008", false}, {"MOB_0080", false},
    };
    for (const auto& c : cases) EXPECT_EQ(PaymentOutcome::endsPayment(c.code), c.ends) << c.code;
}

TEST(PaymentOutcome, AnErrorWithTheServersDoubleSubmitAnswerEndsThePayment) {
    // The cases hold the answer's code, not the answer: the answer is made where it is used.
    struct Case {
        const char* what;
        const char* code;
        const char* answerCode;  // the server answer's "errorCode", or null without an answer
        bool ends;
    };
    // MOB_007 alone keeps the form open, and PSP_113 in the answer is what turns it into an
    // ending. Another server code, such as PSP_002, changes nothing, and a closing code needs no
    // answer.
    const std::vector<Case> cases = {
        {"unusable answer, then a double submit", "MOB_007", "PSP_113", true},
        {"unusable answer alone", "MOB_007", nullptr, false},
        {"unusable answer with another server code", "MOB_007", "PSP_002", false},
        {"bad parameter", "PSP_002", "PSP_002", false},
        {"closing code without answer", "MOB_005", nullptr, true},
    };
    for (const auto& c : cases) {
        // Left empty when the case has no answer code, which differs from an answer without an
        // error code.
        std::optional<plat::Any> answer;
        if (c.answerCode) answer = plat::Any(plat::Dict{{"errorCode", c.answerCode}});
        EXPECT_EQ(PaymentOutcome::endsPayment(VemoError(c.code, "m", "", "", true), answer), c.ends) << c.what;
    }
}

class OutcomeMessage : public ::testing::Test {
protected:
    void SetUp() override { ErrorTracker::initErrorTracker("69876357:testpublickey_DEMOPUBLICKEY95me92597fd28tGD4r5"); }
    std::vector<plat::ErrorEvent> events() {
        // Without a client nothing has been reported, so an empty list keeps the size comparisons
        // below valid.
        auto client = env_.errorReporting().lastClient();
        return client ? client->events() : std::vector<plat::ErrorEvent>{};
    }
    plat::TestEnv env_;
};

TEST_F(OutcomeMessage, ComposedThreeWays) {
    struct Case {
        const char* code;
        const char* message;
        const char* banner;
        bool reported;
    };
    // A known code gives its own text, whatever the message says: "x" does not appear for PSP_002.
    // An unknown code falls back to the error's message, and without a message the banner is
    // empty, with no retry line. An empty code also leaves out the parentheses.
    const std::vector<Case> cases = {
        {"MOB_006", "Network is not available", "No network connection (MOB_006)\nPlease try again.", false},
        {"PSP_002", "x", "A field has an invalid value (PSP_002)\nPlease try again.", false},
        {"PSP_777", "Card blocked", "Card blocked (PSP_777)\nPlease try again.", true},
        {"PSP_777", "", "", true},
        {"", "Something failed", "Something failed\nPlease try again.", true},
    };
    for (const auto& c : cases) {
        // Events pile up over the cases, so each case is judged by the growth of the list: one
        // more when a text was missing, none otherwise.
        const size_t before = events().size();
        VemoError error(c.code, c.message, "", "", false);
        EXPECT_EQ(PaymentOutcome::composeMessage(error, "VemoPaymentSDK.PaymentFormCardGenerator"), c.banner) << c.code;
        auto after = events();
        ASSERT_EQ(after.size(), before + (c.reported ? 1 : 0)) << c.code;
        if (c.reported) {
            EXPECT_EQ(after.back().message,
                      std::string("Not error message found for error ") + c.code + " in translation files");
            EXPECT_EQ(after.back().level, 2);
            EXPECT_EQ(after.back().logger, "VemoPaymentSDK.PaymentFormCardGenerator");
            EXPECT_EQ(after.back().extras.at("Original error message"), c.message);
        }
    }
}

}  // namespace
}  // namespace vemo
