#pragma once
// One input of a card definition: its name (also the payment-data key of its value), its kind, the
// DNA's flags (three-state: absent is not false), a preset value or a list of choices, whether the
// user may change it, and its ordered validation rules. Fields are shared by reference; their rule
// objects too (see the constructors and `copy`).
// Thread-safety: no lock; built and changed on the main queue during decoding and restriction.

#include "platform/foundation/Object.h"
#include "sdk/Engine/PaymentForm/Rule/Core/BaseRule.h"
#include "sdk/Model/DNA/FieldType.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vemo {

class JSONField;

class Field : public plat::Object {
public:
    std::string fieldName;
    FieldType type = FieldType::TEXT;
    std::optional<bool> hidden;
    std::optional<bool> clearOnError;
    std::optional<bool> isSensitive;
    std::vector<plat::Ref<BaseRule>> validatorList;
    std::optional<bool> isRequired;
    std::optional<std::string> value;
    std::map<std::string, std::string> values;
    bool readOnly = false;

    Field() = default;
    // Field by field; the four flags are stored as present values, absent `values` as an empty map.
    Field(std::string fieldName, FieldType type, bool hidden, bool clearOnError, bool isSensitive, bool isRequired,
          std::optional<std::string> value, std::optional<std::map<std::string, std::string>> values,
          std::vector<plat::Ref<BaseRule>> validatorList, bool readOnly = false);

    // A field-by-field copy of another field: absent flags stay absent, readOnly is kept, and the
    // rule list holds the same rule objects.
    static plat::Ref<Field> from(const Field& other);
    // The field built from a decoded field object and its name, with its rules in the order
    // min-length, max-length, non-empty, expiry date, Luhn rules, mail rules.
    static plat::Ref<Field> from(const JSONField& json, const std::string& name);

    std::string className() const override { return "Field"; }

    static FieldType getFieldTypeByName(const std::string& name);
    // The localized error text of a field name (invalid card, security code, date, mail or field).
    static const std::string& getValidatorErrorMessageByName(const std::string& name);

    // Replaces the rules of the rule's class by the rule itself, appended at the end.
    void addValidator(plat::Ref<BaseRule> rule);
    // addValidator for each rule of the list, in order.
    void updateRuleList(const std::vector<plat::Ref<BaseRule>>& rules);
    // Merges a reference field into this one (flags the reference sets, its kind, value when
    // present, readOnly always, its rules by class); fieldName and values never change.
    void updateField(const Field& referenceField);

    // An independent copy: absent flags become false, each rule copied by its own `copy`, never
    // read-only.
    plat::Ref<Field> copy() const;
    plat::Ref<plat::Object> clone() const override { return copy(); }
};

}  // namespace vemo
