/*
 * Name-based access to a card's ordered fields. Merging goes through getField, so only the first
 * field of a name is ever updated, and null entries are skipped throughout.
 */
#include "sdk/Model/DNA/Card.h"

#include <algorithm>

namespace vemo {

void Card::addOrUpdateField(const plat::Ref<Field>& fieldToAdd) {
    if (!fieldToAdd) return;
    if (auto existing = getField(fieldToAdd->fieldName)) {
        existing->updateField(*fieldToAdd);
        return;
    }
    // The card now shares this object with the caller, so later merges into it show on both sides.
    fieldList.push_back(fieldToAdd);
}

void Card::updateField(const Field& referenceField) {
    if (auto existing = getField(referenceField.fieldName)) existing->updateField(referenceField);
}

void Card::setFieldList(const std::vector<plat::Ref<Field>>& list) {
    fieldList.reserve(fieldList.size() + list.size());
    for (const auto& field : list) {
        // No name check here: a repeated name lands behind the first one, where getField does not
        // reach it.
        if (field) fieldList.push_back(Field::from(*field));
    }
}

bool Card::isFieldExist(const std::string& fieldName) const {
    return std::any_of(fieldList.begin(), fieldList.end(),
                       [&](const plat::Ref<Field>& field) { return field && field->fieldName == fieldName; });
}

plat::Ref<Field> Card::getField(const std::string& fieldName) const {
    for (const auto& field : fieldList) {
        if (field && field->fieldName == fieldName) return field;
    }
    return nullptr;
}

plat::Ref<Card> Card::copy() const {
    std::vector<plat::Ref<Field>> copies;
    copies.reserve(fieldList.size());
    for (const auto& field : fieldList) {
        // Dropping null entries can make the copy's list shorter than the original.
        if (field) copies.push_back(field->copy());
    }
    return std::make_shared<Card>(brandName, std::move(copies));
}

}  // namespace vemo
