// Payment-method categories and the restriction of a DNA to one of them.

#include "sdk/Engine/PaymentForm/Rule/VemoNonEmptyRule.h"
#include "sdk/Manager/DNA/DNAGenerator.h"
#include "sdk/Manager/DNA/DNAParser.h"
#include "tests/description/DescriptionTestEnv.h"
#include "tests/description/DnaFixtures.h"
#include "tests/description/EventRecorder.h"

#include <vemo/VemoError.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vemo {
namespace {

using Messages = std::vector<std::string>;
using Names = std::vector<std::string>;

// The recorder is constructed from the environment, so env has to stay declared before events.
class CategoriesTest : public ::testing::Test {
protected:
    testing::DescriptionTestEnv env;
    testing::EventRecorder events{env};
};

TEST_F(CategoriesTest, SectionTable) {
    struct Case {
        const char* name;
        const char* categories;
        bool throws;
        Messages messages;
        size_t count;
    };
    // Category names are matched exactly, including case, and an unknown one rejects the whole
    // section. The appId only has to be text: "wallet" is accepted, while a missing key, a number
    // or null throws. An entry that is not an object is dropped without a message, so the last row
    // counts one category out of two.
    const std::vector<Case> cases = {
        {"empty", "{}", false, {}, 0},
        {"one card category", R"({"debitCards": {"appId": "cards"}})", false, {}, 1},
        {"unknown name",
         R"({"prepaidCards": {"appId": "cards"}})",
         true,
         {"Category name prepaidCards not recognized"},
         0},
        {"name differs in case",
         R"({"DebitCards": {"appId": "cards"}})",
         true,
         {"Category name DebitCards not recognized"},
         0},
        {"no appId",
         R"({"creditCards": {"param": ["VISA"]}})",
         true,
         {"Required property appId not exist in category creditCards"},
         0},
        {"appId a number",
         R"({"creditCards": {"appId": 1}})",
         true,
         {"Required property appId not exist in category creditCards"},
         0},
        {"appId null",
         R"({"creditCards": {"appId": null}})",
         true,
         {"Required property appId not exist in category creditCards"},
         0},
        {"not an object is skipped", R"({"creditCards": "cards", "debitCards": {"appId": "wallet"}})", false, {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        if (c.throws) {
            EXPECT_THROW(DNAParser::extractCategoriesList(testing::parseDict(c.categories)), VemoError);
        } else {
            EXPECT_EQ(DNAParser::extractCategoriesList(testing::parseDict(c.categories)).size(), c.count);
        }
        // Applies to throwing rows as well, since the message is recorded before the exception
        // leaves the parser.
        EXPECT_EQ(events.messages(), c.messages);
    }
}

TEST_F(CategoriesTest, CategoryContents) {
    // Two of the five field entries survive. The label entry, pan with text as its minLength and
    // expiryDate, which is no object, are left out. No message is recorded for them, unlike for
    // the fields of a card.
    auto category = DNAParser::constructCategory("debitCards", testing::parseDict(R"({"appId": "cards",
        "param": ["VISA", "VISA", "CB"],
        "fields": {"securityCode": {"hidden": true}, "label": {"hidden": true}, "pan": {"minLength": "16"},
                   "expiryDate": true, "cardHolderName": {"value": "x"}}})"));
    EXPECT_EQ(category->name, "debitCards");
    EXPECT_EQ(category->appId, CategoryAppId::card);
    // Brands are taken over as written: the order is kept and the repeated VISA is not merged.
    EXPECT_EQ(category->cardList, (Names{"VISA", "VISA", "CB"}));
    Names fields;
    for (const auto& field : category->fieldList) fields.push_back(field->fieldName);
    std::sort(fields.begin(), fields.end());
    EXPECT_EQ(fields, (Names{"cardHolderName", "securityCode"}));
    for (const auto& field : category->fieldList) {
        if (field->fieldName != "securityCode") continue;
        EXPECT_EQ(field->hidden, true);
        // Only hidden was given. A category's field may leave out the other flags, whereas a new
        // field of a card would throw for them.
        EXPECT_FALSE(field->clearOnError || field->isRequired || field->isSensitive);
    }
    EXPECT_TRUE(events.messages().empty());

    auto mixed =
        DNAParser::constructCategory("creditCards", testing::parseDict(R"({"appId": "CARDS", "param": ["VISA", 3]})"));
    // An appId is compared with its case, and an unrecognised one maps to unknow without failing.
    // In the parameter list a single entry that is not text discards everything, so the valid VISA
    // is gone too.
    EXPECT_EQ(mixed->appId, CategoryAppId::unknow);
    EXPECT_TRUE(mixed->cardList.empty());
    EXPECT_EQ(getCategoryByName("cards"), CategoryAppId::card);
    EXPECT_EQ(getCategoryByName("wallet"), CategoryAppId::unknow);

    // Categories compare by name.
    Category credit("creditCards", CategoryAppId::card);
    // debit and debitAgain differ in appId and in their brands and still compare equal. The
    // ordering follows the text of the names, so creditCards comes before debitCards.
    Category debit("debitCards", CategoryAppId::unknow);
    Category debitAgain("debitCards", CategoryAppId::card);
    debitAgain.addCard("VISA");
    EXPECT_TRUE(credit < debit);
    EXPECT_FALSE(debit < credit);
    EXPECT_TRUE(debit == debitAgain);
    EXPECT_TRUE(debit >= credit);
}

TEST_F(CategoriesTest, CategoriesOfAWholeDNA) {
    const auto dna = DNAParser::parserDNA(testing::readDnaFixture("full.json"));
    ASSERT_EQ(dna->categoryList().size(), 2u);
    Names names;
    for (const auto& category : dna->categoryList()) names.push_back(category->name);
    // Sorted so that the check does not depend on the order in which categories are stored.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (Names{"creditCards", "debitCards"}));
}

TEST_F(CategoriesTest, RestrictionLeavesTheSourceUnchanged) {
    const auto dna = DNAParser::parserDNA(testing::readDnaFixture("full.json"));
    plat::Ref<Category> debit;
    plat::Ref<Category> credit;
    // Every category not named debitCards lands in credit, which works only because the fixture
    // has exactly two. The assertion below catches a missing one.
    for (const auto& category : dna->categoryList()) (category->name == "debitCards" ? debit : credit) = category;
    ASSERT_TRUE(debit && credit);
    DNAGenerator generator;

    const auto restricted = generator.transformDNAByCategory(*dna, *debit);
    ASSERT_TRUE(restricted);
    EXPECT_EQ(restricted->brandsForActiveCategory(), (std::optional<Names>{Names{"CB", "VISA"}}));
    // The restricted copy carries no tokens and does not force one, although the source keeps its
    // two.
    EXPECT_TRUE(restricted->tokenList().empty());
    EXPECT_FALSE(restricted->forceToken());
    for (const auto& card : restricted->cardList()) {
        SCOPED_TRACE(card->brandName);
        const auto code = card->getField("securityCode");
        EXPECT_EQ(code->hidden, true);
        EXPECT_EQ(code->isRequired, false);
        // Turning isRequired off is not enough by itself: the VemoNonEmptyRule must leave the
        // validators as well, or the hidden field would still have a rule demanding a value.
        EXPECT_TRUE(std::none_of(code->validatorList.begin(), code->validatorList.end(),
                                 [](const auto& rule) { return plat::isExactly<VemoNonEmptyRule>(*rule); }));
        EXPECT_EQ(card->getField("cardHolderName")->value, "DEBIT");
        EXPECT_FALSE(card->getField("label"));  // a name the card lacks adds nothing
    }
    // The source keeps everything.
    EXPECT_FALSE(dna->brandsForActiveCategory());
    EXPECT_EQ(dna->tokenList().size(), 2u);
    for (const auto& card : dna->cardList()) {
        // Every card is checked, because a field object shared with the restricted copy would show
        // that copy's false and "DEBIT" here.
        EXPECT_EQ(card->getField("securityCode")->isRequired, true);
        EXPECT_FALSE(card->getField("cardHolderName")->value);
    }
    EXPECT_EQ(dna->getCardByName("DEFAULT")->getField("securityCode")->hidden, false);
    // The categories themselves are shared.
    EXPECT_EQ(restricted->categoryList(), dna->categoryList());

    // Without field settings only the brand list is set; an empty list is still present.
    const auto plain = generator.transformDNAByCategory(*dna, *credit);
    // The brands follow the order of the category, not the order of the cards in the description,
    // where MASTERCARD comes before VISA.
    EXPECT_EQ(plain->brandsForActiveCategory(), (std::optional<Names>{Names{"VISA", "MASTERCARD"}}));
    EXPECT_EQ(plain->getCardByName("DEFAULT")->getField("securityCode")->hidden, false);
    Category empty("debitCreditCards", CategoryAppId::card);
    const auto none = generator.transformDNAByCategory(*dna, empty);
    // Present but empty differs from absent: the source has no list at all because no category is
    // active, while this category is active and allows no brand.
    ASSERT_TRUE(none->brandsForActiveCategory());
    EXPECT_TRUE(none->brandsForActiveCategory()->empty());

    // A second restriction starts again from the full description.
    const auto again = generator.transformDNAByCategory(*dna, *credit);
    // An absent value, not "DEBIT", shows that the earlier restriction to debit left no trace in
    // the source or in the generator.
    EXPECT_EQ(again->getCardByName("VISA")->getField("cardHolderName")->value, std::nullopt);
}

}  // namespace
}  // namespace vemo
