/*
 * Builds VemoError objects marked as the library's own: each constructor fills the base first and
 * then calls markAsLibraryError.
 */
#include <vemo/VemoMobError.h>

#include <utility>

namespace vemo {

// Without a detail type, both detail texts are empty.
VemoMobError::VemoMobError(const ErrorType& errorType)
    : VemoError(std::string(errorType.errorCode), std::string(errorType.errorMessage), std::string(), std::string(),
                errorType.isTechnicalError) {
    markAsLibraryError();
}

// The technical flag comes from errorType; the detail type adds only its code and message.
VemoMobError::VemoMobError(const ErrorType& errorType, const DetailErrorType& detailErrorType)
    : VemoError(std::string(errorType.errorCode), std::string(errorType.errorMessage),
                std::string(detailErrorType.detailErrorCode), std::string(detailErrorType.detailErrorMessage),
                errorType.isTechnicalError) {
    markAsLibraryError();
}

// The base constructor still applies its "null" rule, so a code or message of "null" ends up empty
// here too.
VemoMobError::VemoMobError(std::string errorCode, std::string errorMessage, std::string detailErrorCode,
                           std::string detailErrorMessage, bool isTechnicalError)
    : VemoError(std::move(errorCode), std::move(errorMessage), std::move(detailErrorCode),
                std::move(detailErrorMessage), isTechnicalError) {
    markAsLibraryError();
}

}  // namespace vemo
