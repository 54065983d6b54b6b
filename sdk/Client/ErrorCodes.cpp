/*
 * Holds the library's table of error codes and answers questions about them by a linear search.
 * The three predicates all go through find, so a code without a row answers false to each: it does
 * not end the payment, is not retried and does not count as having reached the server.
 */
#include "sdk/Client/ErrorCodes.h"

#include "sdk/PSPError.h"

#include <vemo/ErrorType.h>

#include <array>

namespace vemo {

namespace {

// Flags left out of a row are false, and the array takes its size from the rows. The flags are
// independent: kNoNetwork is retried but does not end the payment, while kServerTimeoutError ends
// it without a retry.
constexpr std::array kCodes = {
    ErrorCode{.code = ErrorType::kInvalidKey.errorCode},
    ErrorCode{.code = ErrorType::kInitilizationRequired.errorCode},
    ErrorCode{.code = ErrorType::kInvalidFormToken.errorCode},
    ErrorCode{.code = ErrorType::kInvalidFormTokenVersion.errorCode},
    ErrorCode{.code = ErrorType::kNoServerCommunication.errorCode,
              .endsPayment = true,
              .retried = true,
              .mayHaveReachedServer = true},
    ErrorCode{.code = ErrorType::kNoNetwork.errorCode, .retried = true},
    ErrorCode{.code = ErrorType::kInvalidServerResponse.errorCode, .retried = true, .mayHaveReachedServer = true},
    ErrorCode{.code = ErrorType::kPaymentRefused.errorCode, .endsPayment = true},
    ErrorCode{.code = ErrorType::kPaymentCancelled.errorCode, .endsPayment = true},
    ErrorCode{.code = ErrorType::kServerTimeoutError.errorCode, .endsPayment = true},
    ErrorCode{.code = ErrorType::kUnknownAPIServerName.errorCode},
    ErrorCode{.code = ErrorType::kUnknownOrderStatus.errorCode, .endsPayment = true},
    ErrorCode{.code = ErrorType::kUnexpectedError.errorCode, .endsPayment = true, .retried = true},
    ErrorCode{.code = PSPError::kBadParameter},
    ErrorCode{.code = PSPError::kMaxTries},
    ErrorCode{.code = PSPError::KPaymentFormExpired, .endsPayment = true},
    ErrorCode{.code = PSPError::kDoubleSubmit},
    ErrorCode{.code = PSPError::kNotSupportedCard},
};

}  // namespace

std::span<const ErrorCode> ErrorCodes::all() { return kCodes; }

// The pointer leads into the constant table, so it stays valid and must not be freed. Should a
// code appear twice, the first row would win.
const ErrorCode* ErrorCodes::find(std::string_view code) {
    for (const auto& row : kCodes)
        if (row.code == code) return &row;
    return nullptr;
}

bool ErrorCodes::endsPayment(std::string_view code) {
    const ErrorCode* row = find(code);
    return row && row->endsPayment;
}

// Says only that the code permits another try; the caller has to count the tries left.
bool ErrorCodes::isRetried(std::string_view code) {
    const ErrorCode* row = find(code);
    return row && row->retried;
}

bool ErrorCodes::mayHaveReachedServer(std::string_view code) {
    const ErrorCode* row = find(code);
    return row && row->mayHaveReachedServer;
}

}  // namespace vemo
