// What error reporting receives of a payment's credentials and the payer's values: while a payment is set
// up from a createPayment answer whose description holds saved cards and preset values, and while
// its request is sent to a server that reflects it. No event, client-wide extra or console line
// holds the formToken, a saved card's token id, a preset or typed value or card-number digits.
#include "platform/foundation/Base64.h"
#include "platform/reporting/CredentialFingerprint.h"
#include "sdk/Manager/DNA/DNAGenerator.h"
#include "sdk/Util/ErrorTracker.h"
#include "tests/client/ClientFixture.h"
#include "tests/core/TempBundle.h"
#include "tests/description/DnaFixtures.h"
#include "tests/support/FormTokenBuilder.h"

#include <fstream>
#include <regex>
#include <sstream>

namespace vemo::clienttest {
namespace {

using sim::SimOutcome;

class ReportedCredentialsTest : public ClientFixture {};

TEST_F(ReportedCredentialsTest, SetUpWithSavedCardsReportsNoCredentials) {
    // The saved cards of the fixture (token ids "tok-visa", "tok-amex") with preset values, one of
    // them a whole card number, and a card definition fault that reports the description.
    const std::string dna = testing::editedDna("full.json", [](plat::Dict& root) {
        testing::dictAt(root, "cards")["ORPHAN"] = plat::Any(plat::Dict{{"copyFrom", plat::Any("cards.NOWHERE")}});
        plat::Array saved = *testing::dictAt(root, "tokens")["cards"].asArray();
        plat::Dict& visa = *saved[0].asDict();
        plat::Dict& fields = testing::dictAt(visa, "fields");
        fields["pan"] = plat::Any(plat::Dict{{"value", plat::Any("4970100000000003")}});
        fields["cardHolderMail"] = plat::Any(plat::Dict{{"value", plat::Any("payer@example.com")}});
        fields["identityDocumentNumber"] = plat::Any(plat::Dict{{"value", plat::Any("ID-778899")}});
        testing::dictAt(root, "tokens")["cards"] = plat::Any(std::move(saved));
    });
    const std::string formToken = sim_->mintFormToken(dna);
    const std::string answer = testing::FormTokenBuilder::createPaymentAnswer(formToken);

    // The steps of `process` up to the payment form: formToken out of the answer, description
    // decoded, server configuration made.
    DNAGenerator generator;
    ASSERT_EQ(generator.extractFormToken(answer), formToken);
    auto description = generator.generate(formToken);
    ASSERT_TRUE(description);
    ASSERT_EQ(description->tokenList().size(), 2u);
    makeConfig(formToken);

    const auto client = reporting_->lastClient();
    std::vector<std::string> sent;
    bool answerReported = false;
    bool descriptionReported = false;
    for (const auto& [event, extras] : client->eventsWithExtras()) {
        sent.push_back(event.logger);
        sent.push_back(event.message);
        for (const auto& map : {event.extras, extras}) {
            for (const auto& [key, value] : map) {
                sent.push_back(key);
                sent.push_back(value);
            }
        }
        answerReported = answerReported || event.extras.count("CreatePaymentResponse");
        if (event.extras.count("DNA")) {
            descriptionReported = true;
            // Still a description to read, with the credentials' fingerprints in place.
            EXPECT_NE(event.extras.at("DNA").find(plat::credentialFingerprint("tok-visa")), std::string::npos);
            EXPECT_NE(event.extras.at("DNA").find("Demo shop"), std::string::npos) << event.extras.at("DNA");
        }
    }
    for (const auto& [key, value] : client->extras()) {
        sent.push_back(key);
        sent.push_back(value);
    }
    EXPECT_TRUE(answerReported);
    EXPECT_TRUE(descriptionReported);
    EXPECT_EQ(client->extras().at("formToken"), plat::credentialFingerprint(formToken));

    const std::string secrets[] = {formToken,   "tok-visa", "tok-amex",         "payer@example.com",
                                   "ID-778899", "12/2030",  "4970100000000003", "4970XXXXXXXX0003"};
    const std::regex cardDigits("[0-9]{9,}");
    for (const auto& text : sent) {
        for (const auto& secret : secrets) EXPECT_EQ(text.find(secret), std::string::npos) << secret << " in " << text;
        EXPECT_FALSE(std::regex_search(text, cardDigits)) << text;
    }
}

// A server or proxy that reflects the request (a 502 with the JSON request, a 200 HTML page quoting
// it) through whole retry series: neither the events nor the console lines hold a value the payer
// typed, a saved card's token id or the formToken, and the events still tell what came back.
TEST_F(ReportedCredentialsTest, EchoedRequestsReachNoEventOrConsoleLine) {
    // The client bundle with the console log on.
    std::ifstream in(std::string(VEMO_TEST_FIXTURES_DIR) + "/client/VemoPaymentSDK.bundle/Info.plist");
    std::stringstream plist;
    plist << in.rdbuf();
    std::string info = plist.str();
    info.insert(info.find("</dict>"), "\t<key>ActiveLog</key>\n\t<string>true</string>\n");
    test::TempBundle bundle;
    bundle.write("Info.plist", info);
    bundle.install();
    ErrorTracker::initErrorTracker("69876357:testpublickey_DEMOPUBLICKEY95me92597fd28tGD4r5");

    // Each payment meets the same echoes through its whole retry series: a card typed in full,
    // then a saved card with its security code.
    const std::string page = "<html><body><pre>";
    const std::vector<SimOutcome> echoes = {
        SimOutcome::echo(502, "application/json"), SimOutcome::echo(200, "text/html", page, "</pre>"),
        SimOutcome::echo(502, "application/json"), SimOutcome::echo(200, "text/html", page, "</pre>"),
        SimOutcome::echo(502, "text/plain", "Bad gateway: ")};
    const std::string token = mintToken();
    sim_->script(token, echoes);
    auto payment = std::make_shared<Payment>();
    payment->paymentInfoDict = {{"brand", "VISA"},
                                {"pan", "4970100000000014"},
                                {"expiryDate", "11/2031"},
                                {"securityCode", "739"},
                                {"cardHolderName", "Jeanne Dupont"},
                                {"cardHolderMail", "jeanne.dupont@example.com"},
                                {"identityDocumentType", "PASSPORT"},
                                {"identityDocumentNumber", "X7781234"},
                                {"installmentNumber", "-1"}};
    EXPECT_EQ(pay(makeConfig(token), VADClient::kDefaultMaxRetry, payment).errorCode(), "MOB_007");
    const std::string savedCardToken = mintToken();
    sim_->script(savedCardToken, echoes);
    auto savedCardPayment = std::make_shared<Payment>();
    savedCardPayment->paymentInfoDict = {{"brand", "VISA"},
                                         {"paymentMethodToken", "b7e1c0de52f94a3c"},
                                         {"securityCode", "4821"},
                                         {"installmentNumber", "-1"}};
    EXPECT_EQ(pay(makeConfig(savedCardToken), VADClient::kDefaultMaxRetry, savedCardPayment).errorCode(), "MOB_007");
    ASSERT_EQ(sim_->processPaymentRequests().size(), 10u);

    const auto client = reporting_->lastClient();
    ASSERT_TRUE(client);
    const auto sent = client->eventsWithExtras();
    ASSERT_EQ(sent.size(), 10u);
    std::vector<std::string> texts;
    std::vector<std::string> answers;
    for (const auto& [event, extras] : sent) {
        texts.push_back(event.logger);
        texts.push_back(event.message);
        for (const auto& map : {event.extras, extras}) {
            for (const auto& [key, value] : map) {
                texts.push_back(key);
                // The answer travels base64-encoded: it is read decoded below.
                if (key != "answer") texts.push_back(value);
            }
        }
        const auto decoded = plat::base64Decode(event.extras.at("answer"));
        ASSERT_TRUE(decoded);
        answers.emplace_back(decoded->begin(), decoded->end());
        texts.push_back(answers.back());
    }
    const std::string console = testEnv_->console().take();
    EXPECT_NE(console.find("Invalid response of Vemo Rest API"), std::string::npos) << console;
    texts.push_back(console);

    const std::string typed[] = {"4970100000000014", "11/2031",          "11\\/2031", "739",
                                 "Jeanne Dupont",    "jeanne.dupont",    "X7781234",  token,
                                 savedCardToken,     "b7e1c0de52f94a3c", "4821"};
    for (const auto& text : texts) {
        for (const auto& value : typed) EXPECT_EQ(text.find(value), std::string::npos) << value << " in " << text;
    }
    // What came back is still told: the JSON echo read and redacted, the page by its fingerprint.
    EXPECT_NE(answers[0].find("\"securityCode\":\"<REDACTED>\""), std::string::npos) << answers[0];
    EXPECT_NE(answers[0].find("\"wsUser\":\"iOS - SDK\""), std::string::npos) << answers[0];
    // The library's own choices sent with the payer's values stay readable.
    EXPECT_NE(answers[0].find("\"brand\":\"VISA\""), std::string::npos) << answers[0];
    EXPECT_NE(answers[0].find("\"identityDocumentType\":\"PASSPORT\""), std::string::npos) << answers[0];
    EXPECT_EQ(answers[1].rfind("length=", 0), 0u) << answers[1];
    EXPECT_NE(answers[1].find(";type=text/html"), std::string::npos) << answers[1];
    EXPECT_NE(answers[4].find(";type=text/plain"), std::string::npos) << answers[4];
    EXPECT_NE(answers[5].find("\"paymentMethodToken\":\"<REDACTED>\""), std::string::npos) << answers[5];
}

// A security code equal to the length of the page a proxy answers with: the event tells that
// length whole; and a server that echoes the code as a JSON number gets it redacted.
TEST_F(ReportedCredentialsTest, ASecurityCodeEqualToABodysLengthLeavesTheLengthWholeAndNoEcho) {
    std::string page = "<html><body>Bad gateway</body></html>";
    page.append(739 - page.size(), ' ');
    const std::string echo = "{\"echo\":{\"securityCode\":739,\"cvv\":\"739\",\"attempt\":2}}";
    const std::string token = mintToken();
    sim_->script(token, {SimOutcome::raw(502, page), SimOutcome::raw(502, echo)});
    auto payment = makePayment();
    payment->paymentInfoDict["securityCode"] = "739";
    EXPECT_EQ(pay(makeConfig(token), VADClient::kDefaultMaxRetry, payment).successCalls, 1);

    std::vector<std::string> answers;
    for (const auto& event : reporting_->lastClient()->events()) {
        EXPECT_EQ(event.message, "Invalid response of Vemo Rest API");
        const auto decoded = plat::base64Decode(event.extras.at("answer"));
        ASSERT_TRUE(decoded);
        answers.emplace_back(decoded->begin(), decoded->end());
    }
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].rfind(plat::credentialFingerprint(page) + ";type=", 0), 0u) << answers[0];
    EXPECT_EQ(answers[0].rfind("length=739;", 0), 0u) << answers[0];
    EXPECT_EQ(answers[1], "{\"echo\":{\"attempt\":2,\"cvv\":\"<REDACTED>\",\"securityCode\":\"<REDACTED>\"}}");
}

}  // namespace
}  // namespace vemo::clienttest
