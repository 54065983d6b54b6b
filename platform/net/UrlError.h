#pragma once
// A transport failure (no HTTP answer), with the platform's URL error codes. `description()` holds
// "Code=<code>", so a caller can recognise a time-out by "-1001" in the text.
// Thread-safety: value type.

#include <string>

#include "platform/foundation/Export.h"

namespace plat {

struct PLAT_EXPORT UrlError {
    static constexpr const char* kDomain = "NSURLErrorDomain";
    static constexpr int kUnknown = -1;
    static constexpr int kCancelled = -999;
    static constexpr int kBadUrl = -1000;
    static constexpr int kTimedOut = -1001;
    static constexpr int kUnsupportedUrl = -1002;
    static constexpr int kCannotFindHost = -1003;
    static constexpr int kCannotConnectToHost = -1004;
    static constexpr int kNetworkConnectionLost = -1005;
    static constexpr int kHttpTooManyRedirects = -1007;
    static constexpr int kNotConnectedToInternet = -1009;
    static constexpr int kDataLengthExceedsMaximum = -1103;
    static constexpr int kSecureConnectionFailed = -1200;
    static constexpr int kServerCertificateUntrusted = -1202;

    std::string domain = kDomain;
    int code = kUnknown;
    // A short readable reason ("The request timed out.").
    std::string reason;
    // The transport's own code (libcurl's CURLcode), 0 when not from libcurl.
    int transportCode = 0;

    // `Error Domain=<domain> Code=<code> "<reason>"` (plus the transport code when known). The URL
    // is not part of the text, so it can never fake or hide a code.
    std::string description() const;

    // The error for a libcurl result code. Only a time-out (CURLE_OPERATION_TIMEDOUT) gives -1001.
    static UrlError fromCurlCode(int curlCode);
    // The error of an answer body longer than the request accepts (-1103).
    static UrlError bodyTooLarge();
};

}  // namespace plat
