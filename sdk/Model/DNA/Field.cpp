/*
 * Builds the input fields of a card definition and merges them. A field starts from a decoded JSON
 * record and its name, which settles its kind and error text through the name table, or from
 * another field. updateField then lays a reference field over it and passes the reference's rules
 * through addValidator, so a newer rule displaces held ones of its class. Rule order matters
 * throughout, since each step appends to the same list.
 */
#include "sdk/Model/DNA/Field.h"

#include "sdk/Engine/PaymentForm/Rule/VemoExpirationDateRule.h"
#include "sdk/Engine/PaymentForm/Rule/VemoLuhnRule.h"
#include "sdk/Engine/PaymentForm/Rule/VemoMailRule.h"
#include "sdk/Engine/PaymentForm/Rule/VemoMaxLengthRule.h"
#include "sdk/Engine/PaymentForm/Rule/VemoMinLengthRule.h"
#include "sdk/Engine/PaymentForm/Rule/VemoNonEmptyRule.h"
#include "sdk/Manager/DNA/DNAParserConstant.h"
#include "sdk/Model/DNA/FieldKinds.h"
#include "sdk/Model/DNA/JSONField.h"
#include "sdk/Resources/Internationalization/Localizable.h"

#include <algorithm>
#include <typeinfo>

namespace vemo {

namespace {

// Compares the exact runtime classes, so a rule of a derived class does not count as one of its
// base class.
bool sameClass(const BaseRule& a, const BaseRule& b) { return typeid(a) == typeid(b); }

}  // namespace

Field::Field(std::string name, FieldType kind, bool isHidden, bool clearsOnError, bool sensitive, bool required,
             std::optional<std::string> initialValue, std::optional<std::map<std::string, std::string>> listValues,
             std::vector<plat::Ref<BaseRule>> rules, bool isReadOnly)
    : fieldName(std::move(name)),
      type(kind),
      hidden(isHidden),
      clearOnError(clearsOnError),
      isSensitive(sensitive),
      validatorList(std::move(rules)),
      isRequired(required),
      value(std::move(initialValue)),
      values(listValues ? std::move(*listValues) : std::map<std::string, std::string>{}),
      readOnly(isReadOnly) {}

plat::Ref<Field> Field::from(const Field& other) {
    auto field = std::make_shared<Field>();
    field->fieldName = other.fieldName;
    field->type = other.type;
    field->hidden = other.hidden;
    field->clearOnError = other.clearOnError;
    field->isSensitive = other.isSensitive;
    field->validatorList = other.validatorList;
    field->isRequired = other.isRequired;
    field->value = other.value;
    field->values = other.values;
    field->readOnly = other.readOnly;
    return field;
}

plat::Ref<Field> Field::from(const JSONField& json, const std::string& name) {
    auto field = std::make_shared<Field>();
    field->clearOnError = json.clearOnError;
    field->hidden = json.hidden;
    field->isSensitive = json.sensitive;
    field->value = json.value;
    field->values = json.values ? *json.values : std::map<std::string, std::string>{};
    field->fieldName = name;
    field->type = getFieldTypeByName(name);
    field->readOnly = false;

    const std::string& message = getValidatorErrorMessageByName(name);
    if (json.minLength) field->validatorList.push_back(std::make_shared<VemoMinLengthRule>(*json.minLength, message));
    if (json.maxLength) field->validatorList.push_back(std::make_shared<VemoMaxLengthRule>(*json.maxLength, message));
    // An absent flag leaves isRequired unset, so updateField will not touch the target's flag when
    // this field is the reference. Only an explicit true adds the rule.
    if (json.required) {
        field->isRequired = *json.required;
        if (*json.required) field->validatorList.push_back(std::make_shared<VemoNonEmptyRule>(message));
    }
    // Depends on the kind found from the name above; the JSON validators need not ask for this
    // rule.
    if (field->type == FieldType::EXPIRYDATE)
        field->validatorList.push_back(std::make_shared<VemoExpirationDateRule>());
    // Two passes put Luhn rules before mail rules whatever the JSON order: mail, Luhn, mail
    // becomes Luhn, mail, mail. Repeats stay because push_back bypasses addValidator, and other
    // names add nothing.
    if (json.validators) {
        for (const auto& validator : *json.validators) {
            if (validator == DNAParserConstant::kValidatorLUHN)
                field->validatorList.push_back(std::make_shared<VemoLuhnRule>(message));
        }
        for (const auto& validator : *json.validators) {
            if (validator == DNAParserConstant::kValidatorMAIL)
                field->validatorList.push_back(std::make_shared<VemoMailRule>(message));
        }
    }
    return field;
}

FieldType Field::getFieldTypeByName(const std::string& name) {
    for (const auto& row : fieldNames())
        if (*row.name == name) return row.type;
    return FieldType::TEXT;
}

const std::string& Field::getValidatorErrorMessageByName(const std::string& name) {
    for (const auto& row : fieldNames())
        if (*row.name == name) return row.errorText();
    return kLangInvalidFieldError();
}

void Field::addValidator(plat::Ref<BaseRule> rule) {
    if (!rule) return;
    // The parameter holds its own reference, so a rule already in the list survives the erase and
    // just moves to the end. Adding min 4 to [min 8, max 19] gives [max 19, min 4].
    std::erase_if(validatorList, [&](const plat::Ref<BaseRule>& held) { return held && sameClass(*held, *rule); });
    validatorList.push_back(std::move(rule));
}

void Field::updateRuleList(const std::vector<plat::Ref<BaseRule>>& rules) {
    // The list passed in must not be this field's own validatorList, because addValidator erases
    // and appends while the loop runs.
    for (const auto& rule : rules) addValidator(rule);
}

void Field::updateField(const Field& ref) {
    // An absent flag keeps the current value, but a present false does replace true. The other
    // flags below follow the same rule.
    if (ref.hidden && ref.hidden != hidden) hidden = ref.hidden;
    if (ref.clearOnError && ref.clearOnError != clearOnError) clearOnError = ref.clearOnError;
    if (ref.type != type) type = ref.type;
    if (ref.isSensitive && ref.isSensitive != isSensitive) isSensitive = ref.isSensitive;
    if (ref.isRequired && ref.isRequired != isRequired) {
        isRequired = ref.isRequired;
        // Runs before the rule merge below, so a non-empty rule held by the reference is added
        // back. A change to true adds no rule here.
        if (!*isRequired) {
            std::erase_if(validatorList, [](const plat::Ref<BaseRule>& held) {
                return held && plat::isExactly<VemoNonEmptyRule>(*held);
            });
        }
    }
    if (ref.value) value = ref.value;
    readOnly = ref.readOnly;
    // A copy of the list: the reference may be this very field.
    const auto rules = ref.validatorList;
    updateRuleList(rules);
}

plat::Ref<Field> Field::copy() const {
    std::vector<plat::Ref<BaseRule>> rules;
    rules.reserve(validatorList.size());
    for (const auto& rule : validatorList) {
        if (rule) rules.push_back(rule->copy());
    }
    // Absent flags turn into a present false, so a copy used as the reference of updateField
    // overwrites flags that the original would have left alone.
    return std::make_shared<Field>(fieldName, type, hidden.value_or(false), clearOnError.value_or(false),
                                   isSensitive.value_or(false), isRequired.value_or(false), value, values,
                                   std::move(rules), false);
}

}  // namespace vemo
