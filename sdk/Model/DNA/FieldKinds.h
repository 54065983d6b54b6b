#pragma once
// The field kinds, in one table (FieldKinds.cpp) that the DNA reader, the fields, the render list
// and the renderer factory read:
//  - per kind (FieldType): the case name events write (`description`) and the renderer that shows
//    a field of that kind below the card number (None for PAN, shown above the list, and DATE,
//    never shown);
//  - per DNA field name, in the order cards show their fields: the kind of a field of that name and
//    the error text its rules show. These are the names a card definition or category may hold
//    (`supportedFieldNames`); any other name is TEXT with the general error text.
// A new kind is a case of FieldType with its rows here; a new renderer a case of FieldRenderer,
// which the renderer factory (FormRendererFactory) must then make: the compiler asks for it.
// Compile-time data; any thread.

#include "sdk/Model/DNA/FieldType.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vemo {

enum class FieldRenderer { None, Text, ExpiryDate, SecurityCode, Installments, List, Boolean };

struct FieldKind {
    FieldType type;
    std::string_view description;
    FieldRenderer renderer;
};

struct FieldName {
    const std::string* name;  // a DNAParserConstant field name
    FieldType type;
    const std::string& (*errorText)();  // the localized text a failed rule of the field shows
};

std::span<const FieldKind> fieldKinds();
std::span<const FieldName> fieldNames();

// The row of `type` (the TEXT row for a value outside the enumeration).
const FieldKind& fieldKind(FieldType type);
// The name table's names, in its order.
const std::vector<std::string>& supportedFieldNames();

}  // namespace vemo
