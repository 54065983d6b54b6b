#pragma once
// One card definition of a DNA: the brand it applies to ("DEFAULT" for the default card) and the
// ordered fields the card form shows for it. Fields are held by shared reference; lookups match
// `fieldName` exactly and stop at the first match.
// Thread-safety: no lock; built and changed on the main queue.

#include "platform/foundation/Object.h"
#include "sdk/Model/DNA/Field.h"

#include <string>
#include <vector>

namespace vemo {

class Card : public plat::Object {
public:
    std::string brandName;
    std::vector<plat::Ref<Field>> fieldList;

    Card() = default;
    // Stores the name and the list unchanged (the card holds the caller's Field objects).
    Card(std::string brand, std::vector<plat::Ref<Field>> fields)
        : brandName(std::move(brand)), fieldList(std::move(fields)) {}

    std::string className() const override { return "Card"; }

    // Merges into the first field of that name, or appends the field object itself.
    void addOrUpdateField(const plat::Ref<Field>& fieldToAdd);
    // Merges into the first field of that name; adds nothing when there is none.
    void updateField(const Field& referenceField);
    // Appends a Field::from copy of each given field after the fields already held.
    void setFieldList(const std::vector<plat::Ref<Field>>& list);
    bool isFieldExist(const std::string& fieldName) const;
    plat::Ref<Field> getField(const std::string& fieldName) const;

    // Deep copy: same brand name, each field copied with Field::copy.
    plat::Ref<Card> copy() const;
    plat::Ref<plat::Object> clone() const override { return copy(); }
};

}  // namespace vemo
