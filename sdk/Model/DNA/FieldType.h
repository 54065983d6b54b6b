#pragma once
// The kinds of input a field may be. `description` gives the case name as written here.

#include <string>

namespace vemo {

enum class FieldType { TEXT, DATE, EXPIRYDATE, CVV, PAN, INSTALLMENTS, LIST, BOOLEAN };

std::string description(FieldType type);

}  // namespace vemo
