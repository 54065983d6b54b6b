/*
 * Gives the finer level of an error: a code and text pair that says why a broader failure
 * happened. The struct is a plain aggregate with no behaviour, and its constants are declared
 * inside it and defined below it in the same header. Further records of the type can be built
 * elsewhere, as vemo/PresentationDetail.h does.
 */
#pragma once
// Detail codes that refine a `VemoMobError` (mostly formToken decoding and the platform table).
// Constants are compile-time data, usable from any thread.

#include <string_view>

#include <vemo/VemoExport.h>

namespace vemo {

struct VEMO_EXPORT DetailErrorType {
    // Both views only point at text they do not own. The constants below use string literals,
    // which last as long as the program; a record built from a temporary string would be left
    // dangling.
    std::string_view detailErrorCode;
    std::string_view detailErrorMessage;

    // These are const and not constexpr here because the type is still incomplete inside its own
    // braces; the definitions below add constexpr.
    static const DetailErrorType kChecksumInvalid;
    static const DetailErrorType kFormTokenMalFormed;
    static const DetailErrorType kDNABase64;
    static const DetailErrorType kInvalidJSON;
    static const DetailErrorType kInvalidCreatePaymentResponse;
    static const DetailErrorType kInvalidFormTokenVersion;
    static const DetailErrorType kInvalidDomain;
    static const DetailErrorType kDomainNotSecure;
};

// inline lets every source file that includes this header carry the definition without a duplicate
// at link time. The braces fill the fields in declaration order, and swapping code and message
// would still compile.
inline constexpr DetailErrorType DetailErrorType::kChecksumInvalid{"MOB_DETAIL_001", "Checksum is invalid"};
inline constexpr DetailErrorType DetailErrorType::kFormTokenMalFormed{"MOB_DETAIL_002", "FormToken is malformed"};
inline constexpr DetailErrorType DetailErrorType::kDNABase64{"MOB_DETAIL_003", "DNA base64 decoding failed"};
inline constexpr DetailErrorType DetailErrorType::kInvalidJSON{"MOB_DETAIL_004", "Invalid JSON"};
inline constexpr DetailErrorType DetailErrorType::kInvalidCreatePaymentResponse{"MOB_DETAIL_005",
                                                                                "Invalid CreatePaymentResponse"};
inline constexpr DetailErrorType DetailErrorType::kInvalidFormTokenVersion{
    "MOB_DETAIL_006", "Please use the version get with getFormToken version in createPayment WS"};
inline constexpr DetailErrorType DetailErrorType::kInvalidDomain{
    "MOB_DETAIL_007", "The domain for this platform does not exist. Please contact the support"};
inline constexpr DetailErrorType DetailErrorType::kDomainNotSecure{
    "MOB_DETAIL_008", "The domain for this platform does not use HTTPS. Please contact the support."};

}  // namespace vemo
