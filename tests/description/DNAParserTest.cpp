// The DNA parse driver: root members, the order of its checks, the error codes and the exact
// sequence of error events for faulty DNAs.

#include "platform/foundation/Strings.h"
#include "platform/reporting/CredentialFingerprint.h"
#include "sdk/Manager/DNA/DNAParser.h"
#include "tests/description/DescriptionTestEnv.h"
#include "tests/description/DnaFixtures.h"
#include "tests/description/EventRecorder.h"

#include <vemo/VemoError.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vemo {
namespace {

using Messages = std::vector<std::string>;

// Runs whole DNA texts through the static parser and compares the resulting object or error codes,
// the recorded messages in their order, and the text the parser remembers from its last call.
// Inputs are fixtures changed by text replacement or by editing the parsed root, plus a few short
// literal texts. A thrown error is turned into plain codes, so table rows can state success and
// failure in the same form. Recording has to be active before a parse, and tests that parse
// several texts clear it in between so that messages do not carry over.
struct Outcome {
    plat::Ref<DNA> dna;
    std::string code;  // "" on success
    std::string detail;
};

// Only VemoError becomes an outcome; an exception of another type escapes and fails the test.
Outcome parse(const std::string& text) {
    try {
        return {DNAParser::parserDNA(text), "", ""};
    } catch (const VemoError& error) {
        return {nullptr, error.errorCode(), error.detailErrorCode()};
    }
}

// minimal.json with one piece of its text replaced.
std::string minimalWith(const std::string& from, const std::string& to) {
    const std::string text = testing::readDnaFixture("minimal.json");
    // If the fixture's wording changes, the replacement would do nothing and the case would
    // silently test the plain minimal text. Each occurrence is replaced, so a piece found twice
    // changes in both places.
    EXPECT_TRUE(plat::contains(text, from)) << from;
    return plat::replaceAll(text, from, to);
}

class DNAParserTest : public ::testing::Test {
protected:
    testing::DescriptionTestEnv env;
    // Must stay declared after env: members are built in declaration order, and the recorder
    // installs its factory into that environment.
    testing::EventRecorder events{env};
};

TEST_F(DNAParserTest, MinimalDNA) {
    // Without a client the recorder returns an empty list, and the check for no messages at the
    // end would pass without proving anything.
    ASSERT_TRUE(events.active());
    const std::string text = testing::readDnaFixture("minimal.json");
    auto dna = DNAParser::parserDNA(text);
    ASSERT_TRUE(dna);
    EXPECT_EQ(dna->amount(), 1000u);
    EXPECT_EQ(dna->currency(), "EUR");
    EXPECT_EQ(dna->mode(), "TEST");
    EXPECT_EQ(dna->version(), 3);
    EXPECT_EQ(dna->apiVersion(), "V4");
    EXPECT_FALSE(dna->shopName());
    EXPECT_FALSE(dna->orderId());
    EXPECT_FALSE(dna->brandPriority());
    EXPECT_FALSE(dna->brandsForActiveCategory());
    EXPECT_TRUE(dna->categoryList().empty());
    EXPECT_TRUE(dna->tokenList().empty());
    EXPECT_FALSE(dna->forceToken());
    // The fixture writes VISA after DEFAULT, yet DEFAULT is expected last in the parsed list.
    EXPECT_EQ(dna->getCardNameList(), (std::vector<std::string>{"VISA", "DEFAULT"}));
    EXPECT_EQ(DNAParser::dna(), text);
    EXPECT_TRUE(events.messages().empty());
}

// An empty code means the parse must succeed. Messages can be non-empty even then, since some
// faults are reported without stopping the parse.
struct DriverCase {
    const char* name;
    std::string text;
    std::string code;
    std::string detail;
    Messages messages;
};

// Several rows carry two faults to fix which check comes first. Required root keys precede the
// version: version 2 without mode gives MOB_003 and names the missing key. The version precedes
// the cards: version 4 with a broken VISA and an empty card name gives MOB_004 and no message
// about cards.
TEST_F(DNAParserTest, DriverOrderAndVersionTable) {
    const std::string ok = "", m3 = "MOB_003", m4 = "MOB_004", d4 = "MOB_DETAIL_004", d6 = "MOB_DETAIL_006";
    // The driver's own report. It comes last in every failing row and does not appear in the
    // successful ones.
    const std::string invalid = "Invalid DNA json";
    // A key that is present with null passes the required-key check: shopName null is accepted,
    // while currency null and amount null fail later, without a missing-key message. Amount is an
    // unsigned 64-bit number, so 18446744073709551615 is the largest accepted value and one more
    // is refused. Whole fractions such as 1000.0 and 3.0 count as integers. Wrong types in
    // categories or tokens are ignored, but a wrong type in shopName or orderId fails the parse.
    const std::vector<DriverCase> cases = {
        {"no shopName",
         minimalWith("\"shopName\": null,", ""),
         m3,
         d4,
         {"Missing required field key shopName", invalid}},
        {"shopName null", minimalWith("\"shopName\": null", "\"shopName\": null"), ok, "", {}},
        {"version 2",
         minimalWith("\"version\": 3", "\"version\": 2"),
         m4,
         d6,
         {"Invalid DNA version. 2 instead of 3", invalid}},
        {"version as text", minimalWith("\"version\": 3", "\"version\": \"3\""), m3, d4, {invalid}},
        {"version 2 without mode",
         plat::replaceAll(minimalWith("\"version\": 3", "\"version\": 2"), "\"mode\": \"TEST\",", ""),
         m3,
         d4,
         {"Missing required field key mode", invalid}},
        {"version 4 with broken cards",
         plat::replaceAll(minimalWith("\"version\": 3", "\"version\": 4"),
                          "\"VISA\": {\"copyFrom\": \"cards.DEFAULT\"}", "\"VISA\": 5, \"\": {}"),
         m4,
         d6,
         {"Invalid DNA version. 4 instead of 3", invalid}},
        {"amount -1", minimalWith("\"amount\": 1000", "\"amount\": -1"), m3, d4, {invalid}},
        {"amount 10.5", minimalWith("\"amount\": 1000", "\"amount\": 10.5"), m3, d4, {invalid}},
        {"amount as text", minimalWith("\"amount\": 1000", "\"amount\": \"1000\""), m3, d4, {invalid}},
        {"amount null", minimalWith("\"amount\": 1000", "\"amount\": null"), m3, d4, {invalid}},
        {"amount 0", minimalWith("\"amount\": 1000", "\"amount\": 0"), ok, "", {}},
        {"amount 1000.0", minimalWith("\"amount\": 1000", "\"amount\": 1000.0"), ok, "", {}},
        {"amount 2^64-1", minimalWith("\"amount\": 1000", "\"amount\": 18446744073709551615"), ok, "", {}},
        {"amount 2^64", minimalWith("\"amount\": 1000", "\"amount\": 18446744073709551616"), m3, d4, {invalid}},
        {"version 3.0", minimalWith("\"version\": 3", "\"version\": 3.0"), ok, "", {}},
        {"currency missing",
         minimalWith("\"currency\": \"EUR\",", ""),
         m3,
         d4,
         {"Missing required field key currency", invalid}},
        {"currency null", minimalWith("\"currency\": \"EUR\"", "\"currency\": null"), m3, d4, {invalid}},
        {"brandPriority with a number",
         minimalWith("\"shopName\": null", "\"shopName\": null, \"brandPriority\": [1]"),
         m3,
         d4,
         {invalid}},
        {"orderId as number",
         minimalWith("\"shopName\": null", "\"shopName\": null, \"orderId\": 5"),
         m3,
         d4,
         {invalid}},
        {"shopName as number", minimalWith("\"shopName\": null", "\"shopName\": 5"), m3, d4, {invalid}},
        {"categories array and tokens text ignored",
         minimalWith("\"shopName\": null", "\"shopName\": null, \"categories\": [], \"tokens\": \"x\""),
         ok,
         "",
         {}},
        {"forced without cards",
         minimalWith("\"shopName\": null", "\"shopName\": null, \"tokens\": {\"forced\": true}"),
         ok,
         "",
         {"Card key not found in json token dictionary"}},
        {"extra root member",
         minimalWith("\"shopName\": null", "\"shopName\": null, \"label\": {\"x\": 1}"),
         ok,
         "",
         {}},
        {"root array", "[]", m3, d4, {"Cards must contain at least DEFAULT and another card definition", invalid}},
        {"bare number", "3", m3, d4, {invalid}},
        {"empty text", "", m3, d4, {invalid}},
        {"open brace", "{", m3, d4, {invalid}},
        {"invalid UTF-8", "{\"a\": \"\xff\"}", m3, d4, {invalid}},
        {"cards with DEFAULT only",
         minimalWith("\"VISA\": {\"copyFrom\": \"cards.DEFAULT\"}", "\"X\": 1"),
         ok,
         "",
         {"Property COPY_FROM doesn't exist for X"}},
        {"cards not an object",
         minimalWith("\"cards\": {", "\"cardz\": {"),
         m3,
         d4,
         {"Missing required field key cards", invalid}},
        {"DEFAULT without pan",
         minimalWith("\"pan\": {", "\"pam\": {"),
         m3,
         d4,
         {"Missing required field key pan", invalid}},
        {"empty card name", minimalWith("\"VISA\": {", "\"\": {"), m3, d4, {"Empty card name found", invalid}},
        {"unknown category",
         minimalWith("\"shopName\": null",
                     "\"shopName\": null, \"categories\": {\"prepaidCards\": {\"appId\": \"cards\"}}"),
         m3,
         d4,
         {"Category name prepaidCards not recognized", invalid}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder keeps events for the whole test; without this a row would also see the
        // messages of the rows before it.
        events.clear();
        const Outcome outcome = parse(c.text);
        EXPECT_EQ(outcome.code, c.code);
        EXPECT_EQ(outcome.detail, c.detail);
        EXPECT_EQ(outcome.dna != nullptr, c.code.empty());
        EXPECT_EQ(events.messages(), c.messages);
        // The text is remembered even when the parse fails.
        EXPECT_EQ(DNAParser::dna(), c.text);
    }
}

TEST_F(DNAParserTest, StructuralCardFaultsAreReportedOnce) {
    // DEFAULT alone fails here, while the table above accepts DEFAULT beside "X": 1. The
    // requirement for a second card thus looks at the entries in the text, not at the cards that
    // parse successfully.
    const std::vector<std::string> texts = {
        minimalWith(",\n    \"VISA\": {\"copyFrom\": \"cards.DEFAULT\"}", ""),  // DEFAULT alone
        minimalWith("\"DEFAULT\": {", "\"DEFAULT\": 5, \"OTHER\": {"),  // DEFAULT not an object
        minimalWith("\"fields\": {", "\"fieldz\": {"),  // DEFAULT without fields
        minimalWith("\"cards\": {", "\"cards\": 7, \"x\": {"),  // cards not an object
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        events.clear();
        const Outcome outcome = parse(text);
        EXPECT_EQ(outcome.code, "MOB_003");
        EXPECT_EQ(outcome.detail, "MOB_DETAIL_004");
        EXPECT_EQ(events.messages(), Messages{"Invalid DNA json"});
    }
}

TEST_F(DNAParserTest, ApiVersionAndRootMembers) {
    auto dna = DNAParser::parserDNA(minimalWith("\"shopName\": null", "\"shopName\": \"S\", \"apiVersion\": \"V5\""));
    EXPECT_EQ(dna->apiVersion(), "V5");
    EXPECT_EQ(dna->shopName(), "S");
    // A number as apiVersion is ignored and leaves V4, unlike a number as shopName, which fails
    // the whole parse.
    dna = DNAParser::parserDNA(minimalWith("\"shopName\": null", "\"shopName\": null, \"apiVersion\": 5"));
    EXPECT_EQ(dna->apiVersion(), "V4");
    dna = DNAParser::parserDNA(minimalWith("\"amount\": 1000", "\"amount\": 1000.0"));
    EXPECT_EQ(dna->amount(), 1000u);
}

TEST_F(DNAParserTest, EveryEventCarriesTheDnaWithoutCredentials) {
    // Saved cards with token ids and preset values, and a fault that gets reported.
    const std::string text = testing::editedDna("full.json", [](plat::Dict& root) {
        // The parent card does not exist, so this entry gives the parser something to report;
        // without an event the loop below would check nothing.
        testing::dictAt(root, "cards")["ORPHAN"] = plat::Any(plat::Dict{{"copyFrom", plat::Any("cards.NOWHERE")}});
    });
    parse(text);
    EXPECT_EQ(DNAParser::dna(), text);
    const auto recorded = events.events();
    ASSERT_FALSE(recorded.empty());
    for (const auto& event : recorded) {
        if (event.logger != "DNAParser") continue;
        EXPECT_EQ(event.level, 1);
        ASSERT_EQ(event.extras.count("DNA"), 1u);
        const std::string& reported = event.extras.at("DNA");
        // Searching the raw text finds a value wherever it turns up, not only in the members read
        // further down.
        for (const char* secret : {"tok-visa", "tok-amex", "4970XXXXXXXX0003", "12/2030", "3714XXXXXXX0000"}) {
            EXPECT_EQ(reported.find(secret), std::string::npos) << secret;
        }
        // The rest of the description stays readable, the credentials as fingerprints.
        auto parsed = plat::parseJson(std::string_view(reported));
        ASSERT_TRUE(parsed && parsed->asDict()) << reported;
        EXPECT_EQ(parsed->find("shopName")->asString(), "Demo shop");
        const auto& saved = *parsed->find("tokens")->find("cards")->asArray();
        // The expected text comes from the same fingerprint function, so this fixes where
        // fingerprints are used, not what they look like.
        EXPECT_EQ(saved[0].find("token")->asString(), plat::credentialFingerprint("tok-visa"));
        EXPECT_EQ(saved[0].find("fields")->find("expiryDate")->find("value")->asString(),
                  plat::credentialFingerprint("12/2030"));
    }
    // Not JSON at all: only its fingerprint.
    events.clear();
    // Text that does not parse has no members to replace one by one, so a fixed phrase and one
    // fingerprint stand in for all of it.
    parse("{not json 4970100000000003");
    ASSERT_FALSE(events.events().empty());
    EXPECT_EQ(events.events().back().extras.at("DNA"),
              "unreadable description " + plat::credentialFingerprint("{not json 4970100000000003"));
}

TEST_F(DNAParserTest, SequenceOfEventsForAFaultyDNA) {
    // Faults in every section that only get reported, in the driver's order: categories (silent),
    // cards, installment choices, then saved cards; the DNA still decodes.
    const std::string text = testing::editedDna("full.json", [](plat::Dict& root) {
        auto& cards = testing::dictAt(root, "cards");
        cards["NOCOPY"] = plat::Any(plat::Dict{{"fields", plat::Any(plat::Dict{})}});
        cards["ORPHAN"] = plat::Any(plat::Dict{{"copyFrom", plat::Any("cards.NOWHERE")}});
        auto& mastercardFields = testing::dictAt(testing::dictAt(cards, "MASTERCARD"), "fields");
        // Only the number 3 is at fault, but the choices must map text to text, so the report
        // speaks of the values as a whole.
        mastercardFields["installmentNumber"] =
            plat::Any(plat::Dict{{"values", plat::Any(plat::Dict{{"2", plat::Any("two")}, {"3", plat::Any(3)}})}});
        auto& tokens = testing::dictAt(root, "tokens");
        // The list is edited as a copy and takes effect only when it is assigned back below.
        plat::Array entries = *tokens["cards"].asArray();
        entries.insert(entries.begin(), plat::Any(plat::Dict{{"token", plat::Any("no-brand")}}));
        entries.push_back(plat::Any(5));
        entries.push_back(plat::Any(plat::Dict{{"brand", plat::Any("VISA")}}));  // never read
        tokens["cards"] = plat::Any(std::move(entries));
    });
    auto outcome = parse(text);
    ASSERT_TRUE(outcome.dna) << outcome.code;
    // The order is part of the expectation: the messages about the field and its installment
    // values come before those about copyFrom, and the saved cards come last.
    EXPECT_EQ(events.messages(),
              (Messages{"Cannot parse a field, check the DNA format",
                        "ParsingDNA: installment values cannot be cast to [String: String]",
                        "Property COPY_FROM doesn't exist for NOCOPY",
                        "Card is not heritable because referenceCardName NOWHERE doesn't exist in parsed cards",
                        "Brand value not found in json", "Token identify value not found in json"}));
    // The entry without a brand stands first and is only reported; the fixture's own entries after
    // it are still read, and none of the added ones becomes a token.
    EXPECT_EQ(outcome.dna->tokenList().size(), 2u);
    const auto masterCard = outcome.dna->getCardByName("MASTERCARD");
    ASSERT_TRUE(masterCard);
    EXPECT_EQ(masterCard->getField("installmentNumber")->values.size(), 2u);  // inherited choices kept
    EXPECT_EQ(masterCard->getField("installmentNumber")->values.count("-1"), 1u);

    // A fatal fault after reported ones: the reports, the fault, then the driver's report.
    events.clear();
    const std::string fatal = testing::editedDna("full.json", [](plat::Dict& root) {
        auto& cards = testing::dictAt(root, "cards");
        cards["NOCOPY"] = plat::Any(plat::Dict{});
        // With "required" true an unknown field name is fatal, whereas the card without copyFrom
        // added just above is only reported.
        testing::dictAt(testing::dictAt(cards, "VISA"), "fields")["foo"] =
            plat::Any(plat::Dict{{"hidden", plat::Any(false)},
                                 {"clearOnError", plat::Any(false)},
                                 {"sensitive", plat::Any(false)},
                                 {"required", plat::Any(true)}});
    });
    outcome = parse(fatal);
    EXPECT_EQ(outcome.code, "MOB_003");
    EXPECT_EQ(outcome.detail, "MOB_DETAIL_004");
    EXPECT_EQ(events.messages(), (Messages{"Property COPY_FROM doesn't exist for NOCOPY", "Unknow required field foo",
                                           "Invalid DNA json"}));
}

TEST_F(DNAParserTest, ReportingPrimitives) {
    EXPECT_NO_THROW(DNAParser::verifyRequiredJsonKeys({"a", "b"}, {"a", "b"}));
    events.clear();
    try {
        // The first list holds the required keys, the second those present: "a" is missing and
        // gets reported, while the extra "c" is no fault. With the lists swapped the message would
        // name "c".
        DNAParser::verifyRequiredJsonKeys({"a", "b"}, {"b", "c"});
        ADD_FAILURE() << "no throw";
    } catch (const VemoError& error) {
        EXPECT_EQ(error.errorCode(), "MOB_003");
        EXPECT_EQ(error.errorMessage(), "Invalid formToken");
        EXPECT_EQ(error.detailErrorCode(), "MOB_DETAIL_004");
        EXPECT_EQ(error.detailErrorMessage(), "Invalid JSON");
        EXPECT_TRUE(error.isTechnicalError());
    }
    // The helper reports the missing key itself and then throws; the closing "Invalid DNA json" is
    // added only by the full parse.
    EXPECT_EQ(events.messages(), Messages{"Missing required field key a"});
}

}  // namespace
}  // namespace vemo
