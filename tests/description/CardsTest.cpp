// Card definitions: field lists of a "fields" object, inheritance (exact DEFAULT references,
// chains of any depth in any order, cycles and missing parents), field order, installments.

#include "sdk/Engine/PaymentForm/Rule/VemoMaxLengthRule.h"
#include "sdk/Engine/PaymentForm/Rule/VemoMinLengthRule.h"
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
using Names = std::vector<std::string>;

// Names come back in list order, so comparing the result also checks how the fields are sorted.
Names fieldNames(const Card& card) {
    Names names;
    for (const auto& field : card.fieldList) names.push_back(field->fieldName);
    return names;
}

// Returns the limit of the first VemoMaxLengthRule among the validators, or -1 when the field has
// none, so a lost rule shows up as a wrong number.
std::int64_t maxLengthOf(const Field& field) {
    for (const auto& rule : field.validatorList) {
        if (auto max = std::dynamic_pointer_cast<VemoMaxLengthRule>(rule)) return max->defaultLength;
    }
    return -1;
}

// The order of the two members matters: events is built from env, so env must be declared first.
// It is then also destroyed last.
class CardsTest : public ::testing::Test {
protected:
    testing::DescriptionTestEnv env;
    testing::EventRecorder events{env};
};

TEST_F(CardsTest, FieldListTable) {
    struct Case {
        const char* name;
        std::string fields;  // "" stands for the fields with wrong JSON types
        bool withCard;  // a card that already holds "securityCode"
        bool throws;
        Names result;
        Messages messages;
    };
    // These are the four keys a field must carry when the card does not hold it yet. Leaving one
    // out makes the parser throw.
    const char* flags = R"("hidden": false, "clearOnError": false, "sensitive": true, "required": true)";
    // Builds one "name": {...} entry. The extra text is appended right after the flags, so it must
    // bring its own leading comma, as in ", \"minLength\": \"16\"".
    auto withFlags = [&](const std::string& name, const std::string& extra = "") {
        return "\"" + name + "\": {" + flags + extra + "}";
    };
    const std::string pan = withFlags("pan");
    // Throwing and reporting are separate outcomes. An unknown name gives the same message whether
    // it is optional or required, but only the required one throws. The flags are checked before
    // the name: "foo" without sensitive is reported for the missing key, not as unknown. A key
    // holding null counts as present. Rows with a holder card show that a field the card already
    // has may be given in part, and that one given as text is skipped with a message.
    const std::vector<Case> cases = {
        {"empty", "{}", false, false, {}, {}},
        {"pan alone", "{" + pan + "}", false, false, {"pan"}, {}},
        {"hidden null passes",
         R"({"pan": {"hidden": null, "clearOnError": false, "sensitive": true, "required": true}})",
         false,
         false,
         {"pan"},
         {}},
        {"missing sensitive, even for an unknown name",
         R"({"foo": {"hidden": false, "clearOnError": false, "required": false}})",
         false,
         true,
         {},
         {"Missing required field key sensitive"}},
        {"wrong JSON types are skipped",
         "",
         false,
         false,
         {"pan"},
         {"Cannot parse a field, check the DNA format", "Cannot parse a field, check the DNA format",
          "Cannot parse a field, check the DNA format"}},
        {"unknown optional name",
         R"({"foo": {"hidden": false, "clearOnError": false, "sensitive": false, "required": false}})",
         false,
         false,
         {},
         {"Unknow required field foo"}},
        {"unknown required name",
         R"({"foo": {"hidden": false, "clearOnError": false, "sensitive": false, "required": true}})",
         false,
         true,
         {},
         {"Unknow required field foo"}},
        {"known field in part", R"({"securityCode": {"hidden": true}})", true, false, {"securityCode"}, {}},
        {"new field in part",
         R"({"securityCode": {"hidden": true}})",
         false,
         true,
         {},
         {"Missing required field key clearOnError"}},
        {"new field as array", R"({"securityCode": []})", false, true, {}, {"Invalid DNA JSON"}},
        {"known field as text",
         R"({"securityCode": "x"})",
         true,
         false,
         {},
         {"Cannot parse a field, check the DNA format"}},
    };
    // Only pan is well formed. Each of the other three has all four flags but one value of the
    // wrong type: text for minLength, text for validators, a number as an installment label. That
    // makes three skipped fields and three equal messages.
    const std::string wrongTypes = "{" + pan + ", " + withFlags("expiryDate", ", \"minLength\": \"16\"") + ", " +
                                   withFlags("securityCode", ", \"validators\": \"LUHN\"") + ", " +
                                   withFlags("installmentNumber", ", \"values\": {\"1\": 1}") + "}";
    // The name alone is enough for the parser to treat securityCode as already known, so the other
    // members of the field stay at their defaults.
    Card holder;
    holder.fieldList.push_back(std::make_shared<Field>());
    holder.fieldList.back()->fieldName = "securityCode";

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder lives as long as the test, so without this each row would also see the
        // messages of the rows before it.
        events.clear();
        const std::string text = c.fields.empty() ? wrongTypes : c.fields;
        const plat::Dict fields = testing::parseDict(text);
        if (c.throws) {
            // A null card means that every entry is new and must be complete.
            EXPECT_THROW(DNAParser::getFieldObjectList(fields, c.withCard ? &holder : nullptr), VemoError);
        } else {
            const auto list = DNAParser::getFieldObjectList(fields, c.withCard ? &holder : nullptr);
            Names names;
            for (const auto& field : list) names.push_back(field->fieldName);
            EXPECT_EQ(names, c.result);
        }
        // Checked after both branches because a failing parse also reports before it throws: the
        // unknown required row expects an exception and its message.
        EXPECT_EQ(events.messages(), c.messages);
    }
}

TEST_F(CardsTest, InheritanceChainsCyclesAndExactDefault) {
    const auto dna = DNAParser::parserDNA(testing::readDnaFixture("chain.json"));
    // First pass in name order, then the chains as their parents appear; DEFAULT last.
    EXPECT_EQ(dna->getCardNameList(),
              (Names{"C_LEVEL1", "VISA_DEFAULT", "B_LEVEL2", "PREMIUM", "A_LEVEL3", "DEFAULT"}));
    // Each message names the parent that was not found, not the card that asked for it. Two cards
    // pointing at each other and one pointing at itself never get a parent, so they end up here
    // instead of looping, and none of them appears in the name list above. The lower-case
    // "default" is treated as an ordinary unknown name.
    EXPECT_EQ(events.messages(),
              (Messages{"Property COPY_FROM doesn't exist for NOCOPY",
                        "Card is not heritable because referenceCardName CYCLE_Y doesn't exist in parsed cards",
                        "Card is not heritable because referenceCardName CYCLE_X doesn't exist in parsed cards",
                        "Card is not heritable because referenceCardName default doesn't exist in parsed cards",
                        "Card is not heritable because referenceCardName MISSING doesn't exist in parsed cards",
                        "Card is not heritable because referenceCardName SELF doesn't exist in parsed cards"}));

    const auto level1 = dna->getCardByName("C_LEVEL1");
    const auto level2 = dna->getCardByName("B_LEVEL2");
    const auto level3 = dna->getCardByName("A_LEVEL3");
    const auto defaultCard = dna->getCardByName("DEFAULT");
    // A card dropped during inheritance ends the test here and is not dereferenced below.
    ASSERT_TRUE(level1 && level2 && level3 && defaultCard);
    // Three levels: each inherits its parent's changes and adds its own.
    EXPECT_EQ(maxLengthOf(*defaultCard->getField("securityCode")), 3);
    // The maximum goes 3, 4, 4, 5 from DEFAULT to level 3: level 2 passes on what level 1 set, and
    // level 3 replaces it. The hidden flag goes false, false, true, true, so a change made halfway
    // down reaches the card below but not the one above.
    EXPECT_EQ(maxLengthOf(*level1->getField("securityCode")), 4);
    EXPECT_EQ(maxLengthOf(*level2->getField("securityCode")), 4);
    EXPECT_EQ(maxLengthOf(*level3->getField("securityCode")), 5);
    EXPECT_EQ(defaultCard->getField("pan")->hidden, false);
    EXPECT_EQ(level1->getField("pan")->hidden, false);
    EXPECT_EQ(level2->getField("pan")->hidden, true);
    EXPECT_EQ(level3->getField("pan")->hidden, true);
    // Every card holds its own field objects.
    EXPECT_NE(level3->getField("pan"), level2->getField("pan"));
    // Pointers are compared here, not contents. With a shared object, a change applied to a child
    // would show up in its parent as well.
    EXPECT_NE(level1->getField("pan"), defaultCard->getField("pan"));

    // "cards.VISA_DEFAULT" names a card, not DEFAULT.
    const auto visaDefault = dna->getCardByName("VISA_DEFAULT");
    const auto premium = dna->getCardByName("PREMIUM");
    ASSERT_TRUE(visaDefault && premium);
    // The flag tells the two possible parents apart. DEFAULT has true and VISA_DEFAULT false, so a
    // reference matched by its ending would give PREMIUM true.
    EXPECT_EQ(visaDefault->getField("securityCode")->clearOnError, false);
    EXPECT_EQ(premium->getField("securityCode")->clearOnError, false);
    EXPECT_EQ(defaultCard->getField("securityCode")->clearOnError, true);
}

TEST_F(CardsTest, OnlyAnExactDefaultReferenceInheritsFromDefault) {
    const plat::Dict reference =
        testing::parseDict(R"({"pan": {"hidden": false, "clearOnError": false, "sensitive": true, "required": true}})");
    // These fields play the part of the DEFAULT card: addCardsToDNA receives them separately from
    // the map of cards.
    const auto referenceFields = DNAParser::getFieldObjectList(reference);
    struct Case {
        const char* copyFrom;
        bool built;
    };
    // The "cards." prefix is optional, but the rest must equal DEFAULT exactly, including case.
    // Names that merely start or end with it are looked up as cards, and no such card exists here.
    for (const Case& c : std::vector<Case>{{"DEFAULT", true},
                                           {"cards.DEFAULT", true},
                                           {"cards.default", false},
                                           {"cards.VISA_DEFAULT", false},
                                           {"MY_DEFAULT", false},
                                           {"DEFAULTS", false}}) {
        SCOPED_TRACE(c.copyFrom);
        // The card consists of a reference only, so whether it is built depends on copyFrom alone.
        const plat::Dict cards{{"X", plat::Any(plat::Dict{{"copyFrom", plat::Any(c.copyFrom)}})}};
        events.clear();
        const auto list = DNAParser::addCardsToDNA(cards, referenceFields);
        EXPECT_EQ(list.size(), c.built ? 1u : 0u);
        // A card that cannot be resolved disappears from the result and leaves one message; a
        // resolved one leaves none.
        EXPECT_EQ(events.messages().size(), c.built ? 0u : 1u);
    }
    // A parent named without the prefix resolves like the prefixed one.
    const plat::Dict cards{{"VISA", plat::Any(plat::Dict{{"copyFrom", plat::Any("DEFAULT")}})},
                           {"CB", plat::Any(plat::Dict{{"copyFrom", plat::Any("VISA")}})}};
    // CB sorts before VISA, so its parent is not built when CB is first reached. Getting two cards
    // shows that it is tried again later.
    EXPECT_EQ(DNAParser::addCardsToDNA(cards, referenceFields).size(), 2u);
}

TEST_F(CardsTest, BrandCardsOfTheFullFixture) {
    const auto dna = DNAParser::parserDNA(testing::readDnaFixture("full.json"));
    // CB sorts before VISA and MASTERCARD but comes after both, because it has to wait for its
    // parent.
    EXPECT_EQ(dna->getCardNameList(), (Names{"MASTERCARD", "VISA", "CB", "DEFAULT"}));
    const Names allFields = {"pan", "expiryDate", "securityCode", "cardHolderName", "installmentNumber", "doRegister"};
    EXPECT_EQ(fieldNames(*dna->getCardByName("DEFAULT")), allFields);
    EXPECT_EQ(fieldNames(*dna->getCardByName("VISA")), allFields);
    // The additional cardHolderMail sits next to cardHolderName and not at the end, so fields are
    // put in order after a card's own ones are merged in.
    EXPECT_EQ(fieldNames(*dna->getCardByName("MASTERCARD")),
              (Names{"pan", "expiryDate", "securityCode", "cardHolderName", "cardHolderMail", "installmentNumber",
                     "doRegister"}));

    // VISA hides the security code; DEFAULT keeps it; CB inherits VISA's change and its own.
    EXPECT_EQ(dna->getCardByName("VISA")->getField("securityCode")->hidden, true);
    // Changing hidden leaves the other flags of the field alone: clearOnError is still true.
    EXPECT_EQ(dna->getCardByName("VISA")->getField("securityCode")->clearOnError, true);
    EXPECT_EQ(dna->getCardByName("DEFAULT")->getField("securityCode")->hidden, false);
    EXPECT_EQ(dna->getCardByName("CB")->getField("securityCode")->hidden, true);
    const auto cbPan = dna->getCardByName("CB")->getField("pan");
    // The count is asserted first because back() on an empty list is undefined. The minimum length
    // rule is expected last, so the order of the validators matters here.
    ASSERT_EQ(cbPan->validatorList.size(), 4u);
    EXPECT_EQ(cbPan->validatorList.back()->className(), "VemoMinLengthRule");
    EXPECT_EQ(std::dynamic_pointer_cast<VemoMinLengthRule>(cbPan->validatorList.back())->defaultLength, 16);

    // Installment choices: replaced for MASTERCARD, inherited elsewhere.
    EXPECT_EQ(dna->getCardByName("MASTERCARD")->getField("installmentNumber")->values,
              (std::map<std::string, std::string>{{"2", "two"}, {"4", "four"}}));
    // Replacing concerns the whole map, not single entries: MASTERCARD has only "2" and "4", with
    // neither "-1" nor "3" left over from the inherited choices.
    EXPECT_EQ(dna->getCardByName("VISA")->getField("installmentNumber")->values,
              (std::map<std::string, std::string>{{"-1", "single"}, {"3", "three"}}));
    EXPECT_TRUE(events.messages().empty());
}

TEST_F(CardsTest, InstallmentValuesWithoutAnInstallmentField) {
    const std::string text = testing::editedDna("minimal.json", [](plat::Dict& root) {
        // Both helpers must yield references into the parsed tree, since the edit is made in place
        // and has to reach the text built from root.
        auto& visa = testing::dictAt(testing::dictAt(root, "cards"), "VISA");
        visa["fields"] = plat::Any(plat::Dict{
            {"installmentNumber", plat::Any(plat::Dict{{"values", plat::Any(plat::Dict{{"1", plat::Any("one")}})}})}});
    });
    EXPECT_THROW(DNAParser::parserDNA(text), VemoError);  // a new field must carry the four flags
    // The inner message names only one missing key, although the field carries none of the four
    // flags. The outer parse then adds its own message, so one mistake leaves two entries in this
    // order.
    EXPECT_EQ(events.messages(), (Messages{"Missing required field key clearOnError", "Invalid DNA json"}));
}

TEST_F(CardsTest, SortFieldsInCard) {
    Card card;
    // The names are deliberately out of order, and several known fields are left out to show that
    // gaps do not disturb the sorting.
    for (const char* name : {"doRegister", "securityCode", "pan", "identityDocumentNumber", "expiryDate"}) {
        card.fieldList.push_back(std::make_shared<Field>());
        card.fieldList.back()->fieldName = name;
    }
    // Sorts the card's own list in place. The target is a fixed sequence, not the alphabet: pan
    // comes first and doRegister last.
    DNAParser::sortFieldsInCard(card);
    EXPECT_EQ(fieldNames(card), (Names{"pan", "expiryDate", "securityCode", "identityDocumentNumber", "doRegister"}));
}

}  // namespace
}  // namespace vemo
