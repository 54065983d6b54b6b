#include "sdk/Model/DNA/FieldType.h"

namespace vemo {

std::string description(FieldType type) {
    switch (type) {
    case FieldType::TEXT: return "TEXT";
    case FieldType::DATE: return "DATE";
    case FieldType::EXPIRYDATE: return "EXPIRYDATE";
    case FieldType::CVV: return "CVV";
    case FieldType::PAN: return "PAN";
    case FieldType::INSTALLMENTS: return "INSTALLMENTS";
    case FieldType::LIST: return "LIST";
    case FieldType::BOOLEAN: return "BOOLEAN";
    }
    return "TEXT";
}

}  // namespace vemo
