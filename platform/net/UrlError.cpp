/*
 * Translates libcurl result codes into the platform's URL error codes and renders an error as
 * text. Several libcurl codes fall together into one platform code, so the original number is kept
 * beside it and shown in the text for diagnosis.
 */
#include "platform/net/UrlError.h"

#include <curl/curl.h>

namespace plat {

// A libcurl time-out (28) reads `Error Domain=NSURLErrorDomain Code=-1001 "The request timed out."
// UserInfo={transportCode=28}`. The last part is left out when transportCode is 0.
std::string UrlError::description() const {
    std::string text = "Error Domain=" + domain + " Code=" + std::to_string(code) + " \"" + reason + "\"";
    if (transportCode != 0) text += " UserInfo={transportCode=" + std::to_string(transportCode) + "}";
    return text;
}

UrlError UrlError::bodyTooLarge() {
    UrlError error;
    error.code = kDataLengthExceedsMaximum;
    error.reason = "resource exceeds maximum size";
    return error;
}

// Meant for failed transfers: CURLE_OK has no case of its own and would come out as kUnknown.
UrlError UrlError::fromCurlCode(int curlCode) {
    UrlError error;
    error.transportCode = curlCode;
    switch (static_cast<CURLcode>(curlCode)) {
    case CURLE_OPERATION_TIMEDOUT:
        error.code = kTimedOut;
        error.reason = "The request timed out.";
        break;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        error.code = kCannotFindHost;
        error.reason = "A server with the specified hostname could not be found.";
        break;
    case CURLE_COULDNT_CONNECT:
        error.code = kCannotConnectToHost;
        error.reason = "Could not connect to the server.";
        break;
    // The exchange broke off while sending or receiving, unlike the cases above, where no
    // connection came about.
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
        error.code = kNetworkConnectionLost;
        error.reason = "The network connection was lost.";
        break;
    // Failures to establish trust in the certificate, kept apart from the TLS setup failures below
    // because they get a different platform code.
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        error.code = kServerCertificateUntrusted;
        error.reason = "The certificate for this server is invalid.";
        break;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_USE_SSL_FAILED:
        error.code = kSecureConnectionFailed;
        error.reason = "An SSL error has occurred and a secure connection to the server cannot be made.";
        break;
    case CURLE_UNSUPPORTED_PROTOCOL:
        error.code = kUnsupportedUrl;
        error.reason = "unsupported URL";
        break;
    case CURLE_URL_MALFORMAT:
        error.code = kBadUrl;
        error.reason = "bad URL";
        break;
    case CURLE_TOO_MANY_REDIRECTS:
        error.code = kHttpTooManyRedirects;
        error.reason = "too many HTTP redirects";
        break;
    case CURLE_FILESIZE_EXCEEDED:
        // The assignment replaces the whole object and resets transportCode to 0, so the code is
        // stored again afterwards.
        error = bodyTooLarge();
        error.transportCode = curlCode;
        break;
    // libcurl reports this when a callback asks it to stop, which is how a cancelled transfer
    // ends.
    case CURLE_ABORTED_BY_CALLBACK:
        error.code = kCancelled;
        error.reason = "cancelled";
        break;
    default:
        error.code = kUnknown;
        error.reason = "unknown error";
        break;
    }
    return error;
}

}  // namespace plat
