/*
 * Holds the two constant tables behind field kinds and field names, and the lookups over them. The
 * tables store addresses of name strings and text functions rather than the texts, so both are
 * read only when a caller asks. Row order is part of the result: it sets the fallback kind and the
 * order of the supported names.
 */
#include "sdk/Model/DNA/FieldKinds.h"

#include "platform/foundation/Permanent.h"
#include "sdk/Manager/DNA/DNAParserConstant.h"
#include "sdk/Resources/Internationalization/Localizable.h"

#include <array>

namespace vemo {

namespace {

using R = FieldRenderer;
using T = FieldType;
using C = DNAParserConstant;

// TEXT must stay the first row, because fieldKind falls back to the front of this table.
constexpr std::array kKinds = {
    FieldKind{T::TEXT, "TEXT", R::Text},
    FieldKind{T::DATE, "DATE", R::None},
    FieldKind{T::EXPIRYDATE, "EXPIRYDATE", R::ExpiryDate},
    FieldKind{T::CVV, "CVV", R::SecurityCode},
    FieldKind{T::PAN, "PAN", R::None},
    FieldKind{T::INSTALLMENTS, "INSTALLMENTS", R::Installments},
    FieldKind{T::LIST, "LIST", R::List},
    FieldKind{T::BOOLEAN, "BOOLEAN", R::Boolean},
};

// Moving a row here also changes the order that supportedFieldNames returns.
constexpr std::array kNames = {
    FieldName{&C::kFieldPanKey, T::PAN, &kLangInvalidCardError},
    FieldName{&C::kFieldExpiryDateKey, T::EXPIRYDATE, &kLangInvalidDateError},
    FieldName{&C::kFielSecurityCodeKey, T::CVV, &kLangInvalidCvvError},
    FieldName{&C::kFieldCardHolderName, T::TEXT, &kLangInvalidFieldError},
    FieldName{&C::kFieldCardHolderMail, T::TEXT, &kLangInvalidMailError},
    FieldName{&C::kFieldIdentityDocumentType, T::LIST, &kLangInvalidFieldError},
    FieldName{&C::kFieldIdentityDocumentNumber, T::TEXT, &kLangInvalidFieldError},
    FieldName{&C::kFieldInstallmentNumber, T::INSTALLMENTS, &kLangInvalidFieldError},
    FieldName{&C::kFieldDoRegister, T::BOOLEAN, &kLangInvalidFieldError},
};

}  // namespace

std::span<const FieldKind> fieldKinds() { return kKinds; }
std::span<const FieldName> fieldNames() { return kNames; }

const FieldKind& fieldKind(FieldType type) {
    for (const auto& kind : kKinds)
        if (kind.type == type) return kind;
    return kKinds.front();
}

const std::vector<std::string>& supportedFieldNames() {
    // Built once, on the first call, and then shared, so the returned reference stays usable
    // between calls.
    static const plat::Permanent<std::vector<std::string>> names([] {
        std::vector<std::string> list;
        for (const auto& row : kNames) list.push_back(*row.name);
        return list;
    }());
    return *names;
}

}  // namespace vemo
