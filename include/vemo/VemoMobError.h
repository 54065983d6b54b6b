#pragma once
// The library's own errors ("MOB_…"), built from the `ErrorType` and `DetailErrorType` tables or
// from four texts. Thrown by `Vemo::initialize`/`Vemo::process` and passed to the error callback.
// Value type, like VemoError.

#include <vemo/DetailErrorType.h>
#include <vemo/ErrorType.h>
#include <vemo/VemoError.h>
#include <vemo/VemoExport.h>

#include <string>
#include <string_view>

namespace vemo {

class VEMO_EXPORT VemoMobError : public VemoError {
public:
    static constexpr std::string_view unexpectedErrorErrorCode = ErrorType::kUnexpectedError.errorCode;

    // Code, message and technical flag from the record; empty detail.
    explicit VemoMobError(const ErrorType& errorType);
    // Code, message and technical flag from the first record, detail from the second.
    VemoMobError(const ErrorType& errorType, const DetailErrorType& detailErrorType);
    // Four texts and the flag, normalised like VemoError's (a "null" code or message becomes "").
    VemoMobError(std::string errorCode, std::string errorMessage, std::string detailErrorCode,
                 std::string detailErrorMessage, bool isTechnicalError);
};

}  // namespace vemo
