// What error reporting receives while a payment is set up from a createPayment answer whose
// description holds saved cards and preset values: every event and every client-wide extra is
// free of the formToken, the saved cards' token ids, the preset values and card-number digits.
#include "platform/reporting/CredentialFingerprint.h"
#include "sdk/Manager/DNA/DNAGenerator.h"
#include "tests/client/ClientFixture.h"
#include "tests/description/DnaFixtures.h"
#include "tests/support/FormTokenBuilder.h"

#include <regex>

namespace vemo::clienttest {
namespace {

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

}  // namespace
}  // namespace vemo::clienttest
