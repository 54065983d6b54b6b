/*
 * Keeps each failure's code, text and technical flag together, so an error built from a record
 * takes all three from one place. The constants are declared in the struct and defined below it. A
 * record carries no detail: that comes from DetailErrorType, and VemoError has fields for both.
 */
#pragma once
// The library's own error codes: one constant record per failure, from which every
// `VemoMobError` is built. Constants are compile-time data, usable from any thread.

#include <string_view>

#include <vemo/VemoExport.h>

namespace vemo {

struct VEMO_EXPORT ErrorType {
    std::string_view errorCode;
    std::string_view errorMessage;
    // There is no default: a braced record that leaves this value out still compiles and gets
    // false, so it would count as non-technical.
    bool isTechnicalError;

    static const ErrorType kInvalidKey;
    static const ErrorType kInitilizationRequired;
    static const ErrorType kInvalidFormToken;
    static const ErrorType kInvalidFormTokenVersion;
    static const ErrorType kNoServerCommunication;
    static const ErrorType kNoNetwork;
    static const ErrorType kInvalidServerResponse;
    static const ErrorType kPaymentRefused;
    static const ErrorType kPaymentCancelled;
    static const ErrorType kServerTimeoutError;
    static const ErrorType kUnknownAPIServerName;
    static const ErrorType kUnknownOrderStatus;
    static const ErrorType kUnexpectedError;
};

inline constexpr ErrorType ErrorType::kInvalidKey{"MOB_001", "Invalid public key", true};
inline constexpr ErrorType ErrorType::kInitilizationRequired{
    "MOB_002", "SDK initialization is required before calling process", true};
inline constexpr ErrorType ErrorType::kInvalidFormToken{"MOB_003", "Invalid formToken", true};
inline constexpr ErrorType ErrorType::kInvalidFormTokenVersion{"MOB_004", "Invalid formToken version", true};
inline constexpr ErrorType ErrorType::kNoServerCommunication{"MOB_005", "Impossible to communicate with server", true};
inline constexpr ErrorType ErrorType::kNoNetwork{"MOB_006", "Network is not available", true};
inline constexpr ErrorType ErrorType::kInvalidServerResponse{"MOB_007", "Invalid response of Vemo Rest API", true};
// This record and kPaymentCancelled are the two with false: they tell how the payment ended, not
// that something broke down.
inline constexpr ErrorType ErrorType::kPaymentRefused{"MOB_008", "Payment refused", false};
inline constexpr ErrorType ErrorType::kPaymentCancelled{"MOB_009", "Payment cancelled", false};
inline constexpr ErrorType ErrorType::kServerTimeoutError{"MOB_010", "Server timeout error, check IPN", true};
inline constexpr ErrorType ErrorType::kUnknownAPIServerName{"MOB_011", "Unknown API Server Name", true};
inline constexpr ErrorType ErrorType::kUnknownOrderStatus{"MOB_012", "Unknown Order Status", true};
// The one place "MOB_999" is written; VemoMobError::unexpectedErrorErrorCode reads it from here.
inline constexpr ErrorType ErrorType::kUnexpectedError{"MOB_999", "Unexpected error", true};

}  // namespace vemo
