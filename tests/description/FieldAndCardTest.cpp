// The field model (kind, rules from a field object in their fixed order, merge, copies) and the
// card definition's lookups, merge and deep copy.

#include "platform/foundation/Json.h"
#include "platform/foundation/JsonDecoder.h"
#include "sdk/Engine/PaymentForm/Rule/VemoExpirationDateRule.h"
#include "sdk/Engine/PaymentForm/Rule/VemoLuhnRule.h"
#include "sdk/Engine/PaymentForm/Rule/VemoMailRule.h"
#include "sdk/Engine/PaymentForm/Rule/VemoMaxLengthRule.h"
#include "sdk/Engine/PaymentForm/Rule/VemoMinLengthRule.h"
#include "sdk/Engine/PaymentForm/Rule/VemoNonEmptyRule.h"
#include "sdk/Model/DNA/Card.h"
#include "sdk/Model/DNA/Field.h"
#include "sdk/Model/DNA/JSONField.h"
#include "sdk/Resources/Internationalization/Localizable.h"
#include "tests/description/DescriptionTestEnv.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace vemo {
namespace {

// Builds fields from short JSON texts and checks which rules they get, how one field is merged
// over another, and what copies share with their source. Text is decoded to a JSONField, then
// turned into a Field together with a name, and the last test puts such fields into cards. Flags
// and values may be absent, which is not the same as false or empty, and the merge depends on that
// difference. Rule lists are compared by class name in order, and objects by pointer where sharing
// matters.
JSONField jsonField(const char* text) {
    auto value = plat::parseJson(std::string_view(text));
    EXPECT_TRUE(value) << text;
    return JSONField::decode(value.value_or(plat::Any()));
}

// The name is not part of the JSON and decides the kind, the error text and the expiry rule: "{}"
// named expiryDate still gets a VemoExpirationDateRule.
plat::Ref<Field> fieldFrom(const char* text, const std::string& name) { return Field::from(jsonField(text), name); }

// The class names of a rule list, in order.
std::vector<std::string> ruleNames(const std::vector<plat::Ref<BaseRule>>& rules) {
    std::vector<std::string> names;
    // Class names show which rules exist and in what order, but not their limits or messages,
    // which need checks of their own.
    for (const auto& rule : rules) names.push_back(rule->className());
    return names;
}

using Names = std::vector<std::string>;

class FieldTest : public ::testing::Test {
protected:
    testing::DescriptionTestEnv env;
};

TEST_F(FieldTest, FieldObjectDecoding) {
    const JSONField empty = jsonField("{}");
    // These conditions test presence, not value: a member decoded as false would count as set and
    // fail the check.
    EXPECT_FALSE(empty.minLength || empty.maxLength || empty.hidden || empty.clearOnError || empty.validators ||
                 empty.required || empty.sensitive || empty.value || empty.values);
    EXPECT_FALSE(jsonField(R"({"hidden": null, "other": [1]})").hidden);
    EXPECT_EQ(jsonField(R"({"minLength": 16.0})").minLength, 16);  // a whole fraction counts as an integer
    // Every member to its own place; names compare exactly, others are ignored whatever their type.
    const JSONField full = jsonField(R"({"minLength": 3, "maxLength": 19, "hidden": true, "clearOnError": false,
        "validators": ["LUHN", "MAIL"], "required": true, "sensitive": false, "value": "v", "values": {"1": "one"},
        "Hidden": 7, "name": 7})");
    EXPECT_EQ(full.minLength, 3);
    EXPECT_EQ(full.maxLength, 19);
    EXPECT_EQ(full.hidden, true);
    EXPECT_EQ(full.clearOnError, false);
    EXPECT_EQ(full.validators, (Names{"LUHN", "MAIL"}));
    EXPECT_EQ(full.required, true);
    EXPECT_EQ(full.sensitive, false);
    EXPECT_EQ(full.value, "v");
    EXPECT_EQ(full.values, (std::map<std::string, std::string>{{"1", "one"}}));
    // A field object cannot name itself; the name is supplied later by Field::from.
    EXPECT_EQ(full.name, "");

    // One member of the wrong type fails the whole object, nothing is decoded in part. The last
    // two samples are valid JSON but not objects.
    for (const char* bad : {R"({"minLength": "16"})", R"({"minLength": 16.5})", R"({"validators": "LUHN"})",
                            R"({"values": {"1": 1}})", R"({"hidden": 1})", R"({"value": 3})", "[]", R"("x")"}) {
        SCOPED_TRACE(bad);
        // Fragments are allowed because the last sample is a bare string at the top level.
        auto value = plat::parseJson(std::string_view(bad), plat::JsonRead::AllowFragments);
        ASSERT_TRUE(value);
        EXPECT_THROW(JSONField::decode(*value), plat::DecodeError);
    }
}

TEST_F(FieldTest, KindAndErrorTextByName) {
    const std::vector<std::pair<std::string, FieldType>> kinds = {
        {"securityCode", FieldType::CVV},
        {"expiryDate", FieldType::EXPIRYDATE},
        {"pan", FieldType::PAN},
        {"installmentNumber", FieldType::INSTALLMENTS},
        {"identityDocumentType", FieldType::LIST},
        {"doRegister", FieldType::BOOLEAN},
        {"cardHolderMail", FieldType::TEXT},
        {"PAN", FieldType::TEXT},
        {"", FieldType::TEXT},
    };
    // Names match exactly, so "PAN" is plain TEXT, as is any unknown or empty name in the table.
    for (const auto& [name, kind] : kinds) EXPECT_EQ(Field::getFieldTypeByName(name), kind) << name;
    EXPECT_EQ(description(FieldType::EXPIRYDATE), "EXPIRYDATE");
    EXPECT_EQ(description(FieldType::BOOLEAN), "BOOLEAN");

    EXPECT_EQ(Field::getValidatorErrorMessageByName("pan"), kLangInvalidCardError());
    EXPECT_EQ(Field::getValidatorErrorMessageByName("securityCode"), kLangInvalidCvvError());
    EXPECT_EQ(Field::getValidatorErrorMessageByName("expiryDate"), kLangInvalidDateError());
    // The message follows the name, not the kind: cardHolderMail has kind TEXT but gets the mail
    // message instead of the general one.
    EXPECT_EQ(Field::getValidatorErrorMessageByName("cardHolderMail"), kLangInvalidMailError());
    EXPECT_EQ(Field::getValidatorErrorMessageByName("PAN"), kLangInvalidFieldError());
}

TEST_F(FieldTest, RulesComeInTheirFixedOrder) {
    struct Case {
        const char* json;
        const char* name;
        Names rules;
    };
    // Length rules come first, then non-empty, expiry, LUHN and MAIL, whatever order the JSON
    // uses. Presence counts, not size: minLength 0 still makes a rule, while required false makes
    // none. A validator listed twice gives two rules, and unknown names, including lower-case
    // "luhn", are skipped silently. The expiry rule comes from the field name alone, but
    // cardHolderMail gets a mail rule only if MAIL is listed.
    const std::vector<Case> cases = {
        {R"({"validators": ["MAIL", "LUHN"], "required": true, "maxLength": 19, "minLength": 10})",
         "pan",
         {"VemoMinLengthRule", "VemoMaxLengthRule", "VemoNonEmptyRule", "VemoLuhnRule", "VemoMailRule"}},
        {R"({"validators": ["LUHN", "LUHN"]})", "pan", {"VemoLuhnRule", "VemoLuhnRule"}},
        {R"({"validators": ["NUMERIC", "luhn"]})", "pan", {}},
        {R"({"validators": []})", "pan", {}},
        {R"({"minLength": 0})", "x", {"VemoMinLengthRule"}},
        {R"({"required": false})", "x", {}},
        {R"({})", "expiryDate", {"VemoExpirationDateRule"}},
        {R"({"validators": ["LUHN"], "required": true, "maxLength": 7})",
         "expiryDate",
         {"VemoMaxLengthRule", "VemoNonEmptyRule", "VemoExpirationDateRule", "VemoLuhnRule"}},
        {R"({"validators": ["LUHN"]})", "cardHolderMail", {"VemoLuhnRule"}},
        {R"({"validators": ["MAIL"]})", "cardHolderMail", {"VemoMailRule"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.json);
        EXPECT_EQ(ruleNames(fieldFrom(c.json, c.name)->validatorList), c.rules);
    }
    auto pan = fieldFrom(R"({"minLength": 16, "validators": ["LUHN"]})", "pan");
    // The length rule and the LUHN rule carry the same message, since it is chosen by field name
    // and not by rule.
    EXPECT_EQ(pan->validatorList[0]->getErrorMessage(), kLangInvalidCardError());
    EXPECT_EQ(pan->validatorList[1]->getErrorMessage(), kLangInvalidCardError());
}

TEST_F(FieldTest, FlagsStayThreeState) {
    auto absent = fieldFrom("{}", "cardHolderName");
    // Absent must stay distinct from false: in a merge an absent flag leaves the target as it is,
    // while false overwrites it.
    EXPECT_FALSE(absent->isRequired.has_value());
    EXPECT_FALSE(absent->hidden.has_value());
    EXPECT_TRUE(absent->values.empty());
    EXPECT_FALSE(absent->readOnly);

    auto notRequired = fieldFrom(R"({"required": false, "hidden": true, "values": {"a": "A"}, "value": ""})", "x");
    EXPECT_EQ(notRequired->isRequired, false);
    EXPECT_EQ(notRequired->hidden, true);
    EXPECT_EQ(notRequired->value, "");
    EXPECT_EQ(notRequired->values.at("a"), "A");
}

TEST_F(FieldTest, MergeTakesWhatTheReferenceSets) {
    auto field = fieldFrom(R"({"required": true, "minLength": 10, "maxLength": 19, "validators": ["LUHN"],
                              "hidden": false, "clearOnError": true, "value": "keep",
                              "values": {"1": "one"}})",
                           "pan");
    ASSERT_EQ(ruleNames(field->validatorList),
              (Names{"VemoMinLengthRule", "VemoMaxLengthRule", "VemoNonEmptyRule", "VemoLuhnRule"}));
    auto reference = fieldFrom(R"({"required": false, "minLength": 16, "values": {"2": "two"}})", "pan");
    reference->readOnly = true;
    // Required goes from true to false, which removes the non-empty rule. The reference's minimum
    // of 16 then takes the place of the minimum of 10 by removing the old rule and adding the new
    // one at the end, so the order becomes maximum, LUHN, minimum.
    field->updateField(*reference);
    EXPECT_EQ(field->isRequired, false);
    EXPECT_EQ(ruleNames(field->validatorList), (Names{"VemoMaxLengthRule", "VemoLuhnRule", "VemoMinLengthRule"}));
    EXPECT_EQ(field->validatorList.back(), reference->validatorList.front());  // the reference's own object
    EXPECT_EQ(field->hidden, false);
    EXPECT_EQ(field->clearOnError, true);
    EXPECT_EQ(field->value, "keep");
    EXPECT_TRUE(field->readOnly);
    EXPECT_EQ(field->values.size(), 1u);  // choices are never merged
    EXPECT_EQ(field->values.at("1"), "one");

    // Absent flags change nothing, but the kind, readOnly and rules still come over.
    auto other = fieldFrom("{}", "securityCode");
    field->updateField(*other);
    EXPECT_EQ(field->type, FieldType::CVV);
    EXPECT_FALSE(field->readOnly);
    EXPECT_EQ(field->hidden, false);
    EXPECT_EQ(field->isRequired, false);
    // The name is not merged although the kind is, so after this merge a field named pan has the
    // kind CVV.
    EXPECT_EQ(field->fieldName, "pan");

    // A reference value of "" replaces; an absent one leaves.
    auto emptyValue = fieldFrom(R"({"value": ""})", "pan");
    field->updateField(*emptyValue);
    EXPECT_EQ(field->value, "");
}

TEST_F(FieldTest, RequiredFalseOverFalseRemovesNoRule) {
    auto field = fieldFrom(R"({"required": false})", "x");
    // Added by hand, because required false creates no such rule. The merge drops it only when the
    // flag changes, and false over false is no change.
    field->validatorList.push_back(std::make_shared<VemoNonEmptyRule>("kept"));
    field->updateField(*fieldFrom(R"({"required": false})", "x"));
    EXPECT_EQ(ruleNames(field->validatorList), (Names{"VemoNonEmptyRule"}));
    // An absent isRequired differs from false: the merge applies and removes the rule.
    auto absent = fieldFrom("{}", "x");
    absent->validatorList.push_back(std::make_shared<VemoNonEmptyRule>("removed"));
    absent->updateField(*fieldFrom(R"({"required": false})", "x"));
    EXPECT_TRUE(absent->validatorList.empty());
}

TEST_F(FieldTest, AddValidatorReplacesTheSameClassOnly) {
    auto field = fieldFrom(R"({"minLength": 1, "maxLength": 2, "required": true})", "x");
    auto newMax = std::make_shared<VemoMaxLengthRule>(5, "m");
    // The old maximum leaves its place in the middle and the new one goes to the end, so replacing
    // a rule also moves it.
    field->addValidator(newMax);
    EXPECT_EQ(ruleNames(field->validatorList), (Names{"VemoMinLengthRule", "VemoNonEmptyRule", "VemoMaxLengthRule"}));
    EXPECT_EQ(field->validatorList.back(), newMax);

    // The rules are added one after another, so "b" replaces "a": three rules held before plus one
    // LUHN rule make four.
    field->updateRuleList({std::make_shared<VemoLuhnRule>("a"), std::make_shared<VemoLuhnRule>("b")});
    ASSERT_EQ(ruleNames(field->validatorList).back(), "VemoLuhnRule");
    EXPECT_EQ(field->validatorList.back()->getErrorMessage(), "b");
    EXPECT_EQ(field->validatorList.size(), 4u);

    // Merging a field into itself keeps its rules.
    field->updateField(*field);
    EXPECT_EQ(field->validatorList.size(), 4u);
}

TEST_F(FieldTest, CopyAndCopyConstructor) {
    auto field = fieldFrom(R"({"minLength": 3, "validators": ["LUHN"], "value": "v", "values": {"k": "V"}})", "pan");
    field->readOnly = true;
    auto lengthRule = std::dynamic_pointer_cast<VemoMinLengthRule>(field->validatorList.front());
    ASSERT_TRUE(lengthRule);
    // Set on the original so that the check on the copy shows the rule's own settings are carried
    // over, not just its class.
    lengthRule->setRemoveWhitespaces(true);

    // copy() makes new rule objects, turns the absent flags checked here into false and resets
    // readOnly. A copy is therefore not equivalent to its source as a merge reference: its false
    // for isRequired overwrites where the absent flag would have left the target alone.
    auto copy = field->copy();
    EXPECT_EQ(copy->hidden, false);  // absent flags become false
    EXPECT_EQ(copy->isRequired, false);
    EXPECT_FALSE(copy->readOnly);
    EXPECT_EQ(copy->value, "v");
    EXPECT_EQ(copy->values, field->values);
    ASSERT_EQ(ruleNames(copy->validatorList), ruleNames(field->validatorList));
    for (size_t i = 0; i < copy->validatorList.size(); ++i) EXPECT_NE(copy->validatorList[i], field->validatorList[i]);
    auto copiedLength = std::dynamic_pointer_cast<VemoMinLengthRule>(copy->validatorList.front());
    EXPECT_TRUE(copiedLength->removeWhitespaces);

    // Building a field from another one behaves differently from copy(): absent flags stay absent,
    // readOnly is kept, and a change to a rule is seen through both fields.
    auto same = Field::from(*field);
    EXPECT_FALSE(same->hidden.has_value());
    EXPECT_TRUE(same->readOnly);
    EXPECT_EQ(same->validatorList, field->validatorList);  // shares the rule objects

    Field built("pan", FieldType::PAN, false, true, true, true, std::nullopt, std::nullopt, {});
    EXPECT_EQ(built.clearOnError, true);
    // Choices that are not given become an empty map, so they can be read without a presence
    // check.
    EXPECT_TRUE(built.values.empty());
    EXPECT_FALSE(built.readOnly);
}

TEST_F(FieldTest, CardLookupMergeAndCopy) {
    Card empty;
    EXPECT_EQ(empty.brandName, "");
    EXPECT_FALSE(empty.isFieldExist("pan"));
    EXPECT_EQ(empty.getField("pan"), nullptr);

    auto pan = fieldFrom(R"({"required": true})", "pan");
    auto code = fieldFrom(R"({"hidden": false})", "securityCode");
    Card card("VISA", {pan, code});
    EXPECT_EQ(card.getField("pan"), pan);
    // Field names match exactly, unlike card names in the DNA lookup, which ignore case.
    EXPECT_EQ(card.getField("PAN"), nullptr);

    auto hidden = fieldFrom(R"({"hidden": true})", "securityCode");
    // The name is already held, so the given field is merged into the existing object. The card
    // keeps the very pointers it was built from, which is why the change shows in `code`.
    card.addOrUpdateField(hidden);
    EXPECT_EQ(card.fieldList.size(), 2u);
    EXPECT_EQ(code->hidden, true);

    auto upper = fieldFrom("{}", "PAN");
    card.addOrUpdateField(upper);
    ASSERT_EQ(card.fieldList.size(), 3u);
    EXPECT_EQ(card.fieldList.back(), upper);  // the object itself
    upper->value = "later";
    EXPECT_EQ(card.getField("PAN")->value, "later");

    // updateField alone never adds: a name the card does not hold is passed over without an error.
    card.updateField(*fieldFrom(R"({"hidden": true})", "cardHolderName"));
    EXPECT_EQ(card.fieldList.size(), 3u);

    // setFieldList appends copies after what is held, so a name may occur twice; the first wins.
    Card other;
    other.setFieldList(card.fieldList);
    // The three copies already held plus one more pan make four; the second pan lands at index 3.
    other.setFieldList({pan});
    ASSERT_EQ(other.fieldList.size(), 4u);
    EXPECT_NE(other.fieldList[0], pan);
    other.fieldList[0]->hidden = true;
    EXPECT_FALSE(pan->hidden.has_value());
    other.updateField(*fieldFrom(R"({"clearOnError": true})", "pan"));
    EXPECT_EQ(other.fieldList[0]->clearOnError, true);
    // The merge stopped at the first pan. The flag is still absent in the second, so copies made
    // by setFieldList keep an absent flag absent.
    EXPECT_FALSE(other.fieldList[3]->clearOnError.has_value());
    // An empty list appends nothing and does not clear the card, so this call cannot be used to
    // reset it.
    other.setFieldList({});
    EXPECT_EQ(other.fieldList.size(), 4u);

    auto copy = card.copy();
    EXPECT_EQ(copy->brandName, "VISA");
    ASSERT_EQ(copy->fieldList.size(), card.fieldList.size());
    for (size_t i = 0; i < copy->fieldList.size(); ++i) {
        // New field objects under the same names and in the same order; the writes below then show
        // that neither brand nor value reaches back to the original.
        EXPECT_NE(copy->fieldList[i], card.fieldList[i]);
        EXPECT_EQ(copy->fieldList[i]->fieldName, card.fieldList[i]->fieldName);
    }
    copy->brandName = "CB";
    copy->fieldList[0]->value = "changed";
    EXPECT_EQ(card.brandName, "VISA");
    EXPECT_FALSE(card.fieldList[0]->value.has_value());
}

}  // namespace
}  // namespace vemo
