/*
 * Turns a field kind into the name in its row.
 */
#include "sdk/Model/DNA/FieldType.h"

#include "sdk/Model/DNA/FieldKinds.h"

namespace vemo {

std::string description(FieldType type) { return std::string(fieldKind(type).description); }

}  // namespace vemo
