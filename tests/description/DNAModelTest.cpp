// The DNA model: decoding of its scalar members, card lookups, payment mode, brand lists and the
// brand priority sort, copies; and the payment data.

#include "platform/foundation/Json.h"
#include "platform/foundation/JsonDecoder.h"
#include "sdk/Model/Brand.h"
#include "sdk/Model/DNA/DNA.h"
#include "sdk/Model/Payment.h"
#include "tests/description/DescriptionTestEnv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vemo {
namespace {

using Names = std::vector<std::string>;

// Checks the DNA model on its own, without the parser: one test decodes JSON text straight into
// the model, the others build objects through setters and two small helpers. The helpers turn
// names into cards and brand entries, and results are turned back into names, so a case reads as
// plain string lists. Pointers are compared where it matters whether an object is shared. The
// payment data test stands apart: it uses no environment and checks a plain map of texts.
plat::Ref<DNA> dnaWithCards(const Names& names) {
    auto dna = std::make_shared<DNA>();
    for (const auto& name : names) dna->addCard(std::make_shared<Card>(name, std::vector<plat::Ref<Field>>{}));
    return dna;
}

// Number and image are the same for each entry, so in the sort table only the name can affect the
// result.
BrandEntry brand(const std::string& name) { return BrandEntry{0, name, "img"}; }

Names namesOf(const std::vector<BrandEntry>& brands) {
    Names names;
    for (const auto& entry : brands) names.push_back(entry.brandName);
    return names;
}

class DNAModelTest : public ::testing::Test {
protected:
    testing::DescriptionTestEnv env;
};

TEST_F(DNAModelTest, Decoding) {
    // The dereference needs text that parses, so the bad samples below are valid JSON and fail
    // only in the decoder.
    auto decode = [](const char* text) { return DNA::decode(*plat::parseJson(std::string_view(text))); };
    auto dna = decode(R"({"amount": 5, "currency": "EUR", "mode": "x", "version": 3, "orderId": null,
                          "apiVersion": "V9", "cards": {}, "tokens": {"forced": true}})");
    EXPECT_EQ(dna->amount(), 5u);
    EXPECT_FALSE(dna->orderId());
    EXPECT_FALSE(dna->shopName());
    EXPECT_FALSE(dna->brandPriority());
    // Decoding alone leaves apiVersion at V4, the cards empty and forceToken false, although the
    // text sets all three; through the parser an apiVersion text does arrive.
    EXPECT_EQ(dna->apiVersion(), "V4");
    EXPECT_TRUE(dna->cardList().empty());
    EXPECT_FALSE(dna->forceToken());
    EXPECT_EQ(decode(R"({"amount": 1000.0, "currency": "", "mode": "", "version": 3.0})")->amount(), 1000u);

    // One fault per text. The last shows that a single non-text element in brandPriority fails the
    // whole decode instead of being dropped.
    for (const char* bad :
         {R"({"currency": "EUR", "mode": "x", "version": 3})",
          R"({"amount": "1", "currency": "EUR", "mode": "x", "version": 3})",
          R"({"amount": -1, "currency": "EUR", "mode": "x", "version": 3})",
          R"({"amount": 10.5, "currency": "EUR", "mode": "x", "version": 3})",
          R"({"amount": 1, "currency": "EUR", "mode": "x", "version": 3.5})",
          R"({"amount": 1, "mode": "x", "version": 3})",
          R"({"amount": 1, "currency": "EUR", "mode": "x", "version": 3, "brandPriority": ["A", 1]})"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(decode(bad), plat::DecodeError);
    }
}

TEST_F(DNAModelTest, PaymentModeAndCardLookup) {
    // The comparison ignores case but does not trim: "TEST " with a trailing space is production,
    // and so is an empty mode.
    const std::vector<std::pair<std::string, PaymentMode>> modes = {
        {"TEST", PaymentMode::test},
        {"test", PaymentMode::test},
        {"tEsT", PaymentMode::test},
        {"TEST ", PaymentMode::production},
        {"PRODUCTION", PaymentMode::production},
        {"", PaymentMode::production},
    };
    for (const auto& [mode, expected] : modes) {
        DNA dna;
        dna.setMode(mode);
        EXPECT_EQ(dna.getPaymentMode(), expected) << mode;
    }

    auto dna = dnaWithCards({"Visa", "VISA", "CB", "DEFAULT"});
    // Names match without regard to case and the first match wins: "visa" fits both cards 0 and 1
    // and gives card 0.
    EXPECT_EQ(dna->getCardByName("visa"), dna->cardList()[0]);
    EXPECT_EQ(dna->getCardByName("cb"), dna->cardList()[2]);
    EXPECT_EQ(dna->getCardByName("AMEX"), nullptr);
    EXPECT_EQ(dna->getCardNameList(), (Names{"Visa", "VISA", "CB", "DEFAULT"}));
}

TEST_F(DNAModelTest, AssociatedBrandList) {
    EXPECT_EQ(dnaWithCards({"VISA", "CB", "VISA", "DEFAULT"})->getAssociatedBrandList(), (Names{"VISA", "CB"}));
    EXPECT_TRUE(dnaWithCards({"DEFAULT"})->getAssociatedBrandList().empty());
    // Unlike the lookup, this list compares exactly: "Default" is not taken for DEFAULT and stays,
    // and "Visa" is not a repeat of "VISA".
    EXPECT_EQ(dnaWithCards({"Default", "VISA", "Visa"})->getAssociatedBrandList(), (Names{"Default", "VISA", "Visa"}));
}

TEST_F(DNAModelTest, BrandPrioritySortIsStableAndAllOrNothing) {
    struct Case {
        std::optional<Names> priority;
        Names detected;
        Names expected;
    };
    // The sort applies only when every detected brand has a place in the priority list. With
    // priority {CB} and detected VISA, CB, the brand VISA has no place, so the detected order
    // comes back unchanged. A brand listed twice takes its first place: VISA, CB, VISA puts VISA
    // at 0 and CB at 1, so CB, VISA becomes VISA, CB. Matching is exact, so "cb" gives CB no
    // place.
    const std::vector<Case> cases = {
        {std::nullopt, {"VISA", "CB"}, {"VISA", "CB"}},
        {Names{"CB", "VISA"}, {}, {}},
        {Names{"CB", "VISA"}, {"VISA", "CB"}, {"CB", "VISA"}},
        {Names{"CB"}, {"VISA", "CB"}, {"VISA", "CB"}},
        {Names{}, {"VISA", "CB"}, {"VISA", "CB"}},
        {Names{"VISA", "CB", "VISA"}, {"CB", "VISA"}, {"VISA", "CB"}},
        {Names{"cb", "VISA"}, {"VISA", "CB"}, {"VISA", "CB"}},
        {Names{"VISA", "CB"}, {"VISA", "CB", "VISA"}, {"VISA", "VISA", "CB"}},
        {Names{"VISA", "CB"}, {"DEFAULT"}, {"DEFAULT"}},
    };
    for (const auto& c : cases) {
        DNA dna;
        dna.setBrandPriority(c.priority);
        std::vector<BrandEntry> detected;
        for (const auto& name : c.detected) detected.push_back(brand(name));
        EXPECT_EQ(namesOf(dna.sortBrandList(detected)), c.expected);
    }
    // Stable: entries of one brand keep their relative order.
    DNA dna;
    dna.setBrandPriority(Names{"CB", "VISA"});
    const std::vector<BrandEntry> detected = {{1, "VISA", "first"}, {2, "CB", "x"}, {3, "VISA", "second"}};
    // CB has place 0 and both VISA entries place 1, so the images come out as x, first, second.
    const auto sorted = dna.sortBrandList(detected);
    ASSERT_EQ(sorted.size(), 3u);
    EXPECT_EQ(sorted[1].imageName, "first");
    EXPECT_EQ(sorted[2].imageName, "second");
    EXPECT_EQ(detected[0].imageName, "first");  // the argument is left as it was
}

TEST_F(DNAModelTest, CopyHasOwnCardsNoTokensSharedCategories) {
    auto dna = dnaWithCards({"VISA", "DEFAULT"});
    auto field = std::make_shared<Field>();
    field->fieldName = "pan";
    dna->cardList()[0]->fieldList.push_back(field);
    dna->setAmount(7);
    dna->setOrderId("o");
    dna->setBrandPriority(Names{"VISA"});
    dna->setShopName("s");
    dna->setApiVersion("V5");
    auto category = std::make_shared<Category>("debitCards", CategoryAppId::card);
    dna->setCategoryList({category});
    dna->setTokenList({std::make_shared<Token>("t", dna->cardList()[0]->copy())});
    dna->setForceToken(true);

    auto copy = dna->copy();
    EXPECT_TRUE(copy->tokenList().empty());
    EXPECT_FALSE(copy->forceToken());
    EXPECT_EQ(copy->amount(), 7u);
    EXPECT_EQ(copy->orderId(), "o");
    EXPECT_EQ(copy->brandPriority(), dna->brandPriority());
    EXPECT_EQ(copy->shopName(), "s");
    EXPECT_EQ(copy->apiVersion(), "V5");
    EXPECT_EQ(copy->getCardNameList(), dna->getCardNameList());
    EXPECT_NE(copy->cardList()[0], dna->cardList()[0]);
    // Distinct cards could still share their fields; writing through the copy and finding the
    // original field without a value shows that fields are copied too.
    copy->cardList()[0]->fieldList[0]->value = "changed";
    EXPECT_FALSE(field->value);
    ASSERT_EQ(copy->categoryList().size(), 1u);
    // Category objects are shared, so a change to one is seen from both DNAs.
    EXPECT_EQ(copy->categoryList()[0], category);
    auto asObject = plat::kindOf<DNAProtocol>(dna->clone());
    EXPECT_TRUE(asObject);
}

TEST(PaymentTest, ClearAndCopy) {
    Payment payment;
    // A new payment is not empty: it holds the default brand, and clearing keeps that entry.
    EXPECT_EQ(payment.paymentInfoDict, (std::map<std::string, std::string>{{"brand", Brand::kDefaultBrand.brandName}}));
    payment.clearPaymentData();
    EXPECT_EQ(payment.paymentInfoDict.size(), 1u);

    payment.paymentInfoDict = {{"brand", "VISA"},         {"pan", "4970100000000055"}, {"securityCode", "123"},
                               {"expiryDate", "12/2030"}, {"paymentMethodToken", "t"}, {"cardHolderName", ""}};
    // Clearing leaves brand and pan and drops the other four entries, cardHolderName even though
    // its text is empty.
    payment.clearPaymentData();
    EXPECT_EQ(payment.paymentInfoDict,
              (std::map<std::string, std::string>{{"brand", "VISA"}, {"pan", "4970100000000055"}}));
    // An empty brand counts as present: it is neither removed nor replaced by the default brand.
    payment.paymentInfoDict = {{"brand", ""}};
    payment.clearPaymentData();
    EXPECT_EQ(payment.paymentInfoDict, (std::map<std::string, std::string>{{"brand", ""}}));

    payment.paymentInfoDict.clear();
    // Copying an empty map gives an empty map; the default brand a new payment starts with is not
    // put back.
    EXPECT_TRUE(payment.copy()->paymentInfoDict.empty());
    payment.paymentInfoDict = {{"pan", "1"}, {"x", ""}};
    auto copy = payment.copy();
    EXPECT_EQ(copy->paymentInfoDict, payment.paymentInfoDict);
    copy->paymentInfoDict.erase("pan");
    EXPECT_EQ(payment.paymentInfoDict.count("pan"), 1u);
    payment.paymentInfoDict["y"] = "z";
    EXPECT_EQ(copy->paymentInfoDict.count("y"), 0u);
}

}  // namespace
}  // namespace vemo
