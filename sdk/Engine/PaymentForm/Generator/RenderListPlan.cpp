/*
 * Turns a card definition into the numbered list of fields shown on the form, and leads a server's
 * error detail back to one of those fields.
 */
#include "sdk/Engine/PaymentForm/Generator/RenderListPlan.h"

#include "sdk/Util/StringSlice.h"

namespace vemo {

std::vector<RenderListPlan::Entry> RenderListPlan::make(const Card& card) {
    std::vector<Entry> entries;
    int tag = txtPANTag;
    for (const auto& field : card.fieldList) {
        if (!field || field->hidden != std::optional<bool>(false) || field->type == FieldType::PAN) continue;
        // Raised before it is used, so the first shown field gets 301; a skipped field leaves no
        // gap in the numbers.
        ++tag;
        entries.push_back(Entry{field, tag, fieldKind(field->type).renderer});
    }
    return entries;
}

std::optional<size_t> RenderListPlan::fieldInError(const std::string& detailErrorMessage,
                                                   const std::vector<plat::Ref<Field>>& fieldsOnScreen) {
    auto name = slice(detailErrorMessage, ": ", " (");
    if (!name) return std::nullopt;
    for (size_t i = 0; i < fieldsOnScreen.size(); ++i)
        if (fieldsOnScreen[i] && fieldsOnScreen[i]->fieldName == *name) return i;
    // The first supported name that contains the text decides alone: if no field of its kind is on
    // screen, the search ends there and later names are not tried.
    for (const std::string& supported : supportedFieldNames()) {
        if (supported.find(*name) == std::string::npos) continue;
        const FieldType type = Field::getFieldTypeByName(supported);
        for (size_t i = 0; i < fieldsOnScreen.size(); ++i)
            if (fieldsOnScreen[i] && fieldsOnScreen[i]->type == type) return i;
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace vemo
