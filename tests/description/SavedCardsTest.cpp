// Saved cards: the "tokens" section and the building of one saved card from a card definition.

#include "sdk/Manager/DNA/DNAParser.h"
#include "tests/description/DescriptionTestEnv.h"
#include "tests/description/DnaFixtures.h"
#include "tests/description/EventRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vemo {
namespace {

using Messages = std::vector<std::string>;
using Names = std::vector<std::string>;

// Keeps the order of fieldList, so comparing two results checks the order and number of fields as
// well as their names.
Names fieldNames(const Card& card) {
    Names names;
    for (const auto& field : card.fieldList) names.push_back(field->fieldName);
    return names;
}

// Each test gets its own freshly parsed full.json. Tests either read the tokens the parser already
// built or hand build() one entry, which is resolved against the same card definitions.
class SavedCardsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dna = DNAParser::parserDNA(testing::readDnaFixture("full.json"));
        // The recorder is already listening while the fixture is parsed. Clearing it here leaves
        // only what the test's own calls report.
        events.clear();
    }
    plat::Ref<Token> build(const std::string& entry) {
        return DNAParser::constructToken(testing::parseDict(entry), dna->cardList());
    }

    // The order of these members matters: the recorder is constructed from env, so env must be
    // declared first, and it is then destroyed after the recorder.
    testing::DescriptionTestEnv env;
    testing::EventRecorder events{env};
    plat::Ref<DNA> dna;
};

TEST_F(SavedCardsTest, TokensOfTheFullFixture) {
    // An assertion that stops the test, because entries 0 and 1 are indexed below.
    ASSERT_EQ(dna->tokenList().size(), 2u);
    EXPECT_FALSE(dna->forceToken());
    const auto& visa = dna->tokenList()[0];
    EXPECT_EQ(visa->tokenId, "tok-visa");
    EXPECT_EQ(visa->card->brandName, "VISA");
    // The saved values went into VISA's existing fields: none was added, dropped or moved.
    EXPECT_EQ(fieldNames(*visa->card), fieldNames(*dna->getCardByName("VISA")));
    EXPECT_EQ(visa->card->getField("pan")->value, "4970XXXXXXXX0003");
    EXPECT_TRUE(visa->card->getField("pan")->readOnly);
    EXPECT_EQ(visa->card->getField("expiryDate")->value, "12/2030");
    EXPECT_TRUE(visa->card->getField("expiryDate")->readOnly);
    EXPECT_FALSE(visa->card->getField("securityCode")->readOnly);
    EXPECT_EQ(visa->card->getField("doRegister")->hidden, true);  // even with "hidden": false
    EXPECT_EQ(visa->card->getField("securityCode")->hidden, true);  // VISA's own definition

    // AMEX has no definition: a copy of DEFAULT named after the catalogue's brand, plus "label".
    const auto& amex = dna->tokenList()[1];
    EXPECT_EQ(amex->card->brandName, "AMEX");
    // DEFAULT's six fields come first in their own order. "label", which the definition lacks, is
    // appended after them.
    EXPECT_EQ(fieldNames(*amex->card), (Names{"pan", "expiryDate", "securityCode", "cardHolderName",
                                              "installmentNumber", "doRegister", "label"}));
    EXPECT_TRUE(amex->card->getField("label")->readOnly);
    // No value at all, which differs from a value that is present but empty, as in
    // FieldsOfOneSavedCard.
    EXPECT_FALSE(amex->card->getField("expiryDate")->value);
    EXPECT_FALSE(amex->card->getField("expiryDate")->readOnly);
    EXPECT_EQ(amex->card->getField("doRegister")->hidden, false);  // no "doRegister" member

    // The DNA's own definitions carry no saved values, and DEFAULT keeps its name.
    for (const auto& card : dna->cardList()) {
        // Catches a build that shares fields with the definition instead of copying them: VISA's
        // own "pan" would then hold the saved number and be read-only.
        for (const auto& field : card->fieldList) {
            EXPECT_FALSE(field->readOnly);
            EXPECT_FALSE(field->value);
        }
    }
    EXPECT_EQ(dna->cardList().back()->brandName, "DEFAULT");
    EXPECT_TRUE(events.messages().empty());
}

// Each row is one entry with the outcome and the exact messages expected. A row with two faults
// also fixes the order of the checks: NOPE without a token brings no token message, so the brand
// is settled first.
TEST_F(SavedCardsTest, EntryTable) {
    struct Case {
        const char* name;
        std::string entry;
        bool built;
        Messages parserMessages;  // the catalogue's own report of an unknown brand is its business
    };
    // The rows separate absent from merely odd. "fields" given as [] counts as missing, while {}
    // is accepted as fields and then fails for lack of a pan. A null pan value is refused, but ""
    // and the number 4970 both build a card, as does an empty token.
    const std::vector<Case> cases = {
        {"no brand", R"({"token": "t", "fields": {"pan": {"value": "1"}}})", false, {"Brand value not found in json"}},
        {"brand not text",
         R"({"brand": 1, "token": "t", "fields": {"pan": {"value": "1"}}})",
         false,
         {"Brand value not found in json"}},
        {"DEFAULT brand", R"({"brand": "DEFAULT", "token": "t", "fields": {"pan": {"value": "1"}}})", false, {}},
        {"lower-case brand", R"({"brand": "visa", "token": "t", "fields": {"pan": {"value": "1"}}})", false, {}},
        {"unknown brand without token", R"({"brand": "NOPE", "fields": {"pan": {"value": "1"}}})", false, {}},
        {"no token",
         R"({"brand": "VISA", "fields": {"pan": {"value": "1"}}})",
         false,
         {"Token identify value not found in json"}},
        {"no fields", R"({"brand": "VISA", "token": "t", "fields": []})", false, {"Field value not found in json"}},
        {"empty fields",
         R"({"brand": "VISA", "token": "t", "fields": {}})",
         false,
         {"PAN field not found in json Token"}},
        {"pan without value",
         R"({"brand": "VISA", "token": "t", "fields": {"pan": {"value": null}}})",
         false,
         {"Value not found in pan field"}},
        {"expiry without value",
         R"({"brand": "VISA", "token": "t", "fields": {"pan": {"value": "1"}, "expiryDate": {}}})",
         false,
         {"Value not found in expiryDate field"}},
        {"pan not an object", R"({"brand": "VISA", "token": "t", "fields": {"pan": "4970"}})", true, {}},
        {"pan value a number", R"({"brand": "VISA", "token": "t", "fields": {"pan": {"value": 4970}}})", true, {}},
        {"empty pan value", R"({"brand": "VISA", "token": "", "fields": {"pan": {"value": ""}}})", true, {}},
        {"card known to the DNA only", R"({"brand": "CB", "token": "t", "fields": {"pan": {"value": "1"}}})", true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a row would also be compared with the messages of the rows before it.
        events.clear();
        const auto token = build(c.entry);
        EXPECT_EQ(token != nullptr, c.built);
        // Limited to the parser's messages, so a row for an unknown brand passes whatever the
        // catalogue reports.
        EXPECT_EQ(events.messages("DNAParser"), c.parserMessages);
    }
}

TEST_F(SavedCardsTest, FieldsOfOneSavedCard) {
    auto token = build(R"({"brand": "VISA", "token": "t", "fields": {"pan": {"value": ""},
        "securityCode": {"value": "", "hidden": false}, "doRegister": {}, "label": {"value": "x"}}})");
    // The token is dereferenced from here on, so a null one must end the test.
    ASSERT_TRUE(token);
    EXPECT_EQ(token->card->getField("pan")->value, "");
    // Only a non-empty saved value locks a field: "" leaves the pan editable, while "x" makes the
    // label read-only.
    EXPECT_FALSE(token->card->getField("pan")->readOnly);
    EXPECT_FALSE(token->card->getField("securityCode")->readOnly);
    EXPECT_EQ(token->card->getField("securityCode")->hidden, false);  // on this saved card only
    EXPECT_EQ(dna->getCardByName("VISA")->getField("securityCode")->hidden, true);
    // An empty "doRegister" object is enough to hide the field; AMEX in the fixture has no such
    // member and keeps it shown.
    EXPECT_EQ(token->card->getField("doRegister")->hidden, true);
    EXPECT_EQ(token->card->fieldList.back()->fieldName, "label");
    EXPECT_TRUE(token->card->fieldList.back()->readOnly);

    // Two entries of the same brand get independent cards; equal tokens compare by identifier.
    auto again = build(R"({"brand": "VISA", "token": "t", "fields": {"pan": {"value": "9"}}})");
    ASSERT_TRUE(again);
    // These compare pointers, not contents. A copied card that still shared its fields would pass
    // this check and fail the next one.
    EXPECT_NE(again->card, token->card);
    EXPECT_NE(again->card->getField("pan"), token->card->getField("pan"));
    // Equal although the saved pans differ ("9" against ""), since both identifiers are "t". The
    // next pair has the same pan but identifiers "t" and "u", and is unequal.
    EXPECT_TRUE(*again == *token);
    auto other = build(R"({"brand": "VISA", "token": "u", "fields": {"pan": {"value": "9"}}})");
    EXPECT_FALSE(*other == *token);
}

TEST_F(SavedCardsTest, TokenListWalk) {
    const std::string valid = R"({"brand": "VISA", "token": "A", "fields": {"pan": {"value": "1"}}})";
    const std::string validB = R"({"brand": "VISA", "token": "B", "fields": {"pan": {"value": "1"}}})";
    const std::string noToken = R"({"brand": "VISA", "fields": {"pan": {"value": "1"}}})";
    struct Case {
        std::string tokens;
        std::vector<std::string> ids;
        Messages messages;
    };
    // Two kinds of bad entry behave differently. The 5, not a dictionary, ends the walk, so only A
    // is returned and B is never reached. A dictionary without a token is skipped, so B is still
    // returned. Both report the same message.
    const std::vector<Case> cases = {
        {"{}", {}, {"Card key not found in json token dictionary"}},
        {R"({"cards": {}})", {}, {"Card key not found in json token dictionary"}},
        {"{\"cards\": [" + valid + ", 5, " + validB + "]}", {"A"}, {"Token identify value not found in json"}},
        {"{\"cards\": [" + noToken + ", " + validB + "]}", {"B"}, {"Token identify value not found in json"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tokens);
        events.clear();
        const auto list = DNAParser::extractTokenList(testing::parseDict(c.tokens), dna->cardList());
        std::vector<std::string> ids;
        for (const auto& token : list) ids.push_back(token->tokenId);
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(events.messages(), c.messages);
    }

    // No DEFAULT among the definitions: an unknown brand has nowhere to go.
    events.clear();
    std::vector<plat::Ref<Card>> onlyVisa = {dna->getCardByName("VISA")};
    // The pan here has no value either, yet only the brand is reported: the search for a
    // definition comes before the fields are checked.
    EXPECT_FALSE(DNAParser::constructToken(
        testing::parseDict(R"({"brand": "CB", "token": "t", "fields": {"pan": {}}})"), onlyVisa));
    EXPECT_EQ(events.messages(), Messages{"Associated brand to token not found in DNA card list"});

    // A brand the DNA defines but the catalogue does not know is taken as it is.
    events.clear();
    // DEFAULT is in the list too, so the brand name checked below shows that the exact match won
    // over the fallback.
    std::vector<plat::Ref<Card>> ownBrand = {std::make_shared<Card>("MY_OWN_BRAND", std::vector<plat::Ref<Field>>{}),
                                             dna->getCardByName("DEFAULT")};
    auto token = DNAParser::constructToken(
        testing::parseDict(R"({"brand": "MY_OWN_BRAND", "token": "t", "fields": {"pan": {"value": "1"}}})"), ownBrand);
    ASSERT_TRUE(token);
    EXPECT_EQ(token->card->brandName, "MY_OWN_BRAND");
    // Stricter than checking messages: no event of any kind, so the catalogue did not report the
    // brand as unknown.
    EXPECT_TRUE(events.events().empty());
}

TEST_F(SavedCardsTest, ForcedSavedCard) {
    const std::string text = testing::editedDna(
        "full.json", [](plat::Dict& root) { testing::dictAt(root, "tokens")["forced"] = plat::Any(true); });
    const auto forced = DNAParser::parserDNA(text);
    EXPECT_TRUE(forced->forceToken());
    // Forcing sets the flag only; both saved cards are still listed.
    EXPECT_EQ(forced->tokenList().size(), 2u);
    // The text "true" instead of a boolean: it is not converted, and the flag stays false.
    const std::string notBool = testing::editedDna(
        "full.json", [](plat::Dict& root) { testing::dictAt(root, "tokens")["forced"] = plat::Any("true"); });
    EXPECT_FALSE(DNAParser::parserDNA(notBool)->forceToken());
}

}  // namespace
}  // namespace vemo
