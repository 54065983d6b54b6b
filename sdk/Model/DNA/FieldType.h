#pragma once
// The kinds of input a field may be; each has its row (`description`, renderer) in FieldKinds.h.

#include <string>

namespace vemo {

enum class FieldType { TEXT, DATE, EXPIRYDATE, CVV, PAN, INSTALLMENTS, LIST, BOOLEAN };

std::string description(FieldType type);

}  // namespace vemo
