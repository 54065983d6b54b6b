/*
 * Splits a data-source name into its parts and builds the store endpoint from them. `parse` stops
 * at the first check that fails and reports it through `failure`; `storeUrl` joins the stored
 * parts again, so it relies on the form `parse` gives them.
 */
#include "platform/reporting/ReportingDsn.h"

#include <strings.h>

namespace plat {

namespace {
std::optional<ReportingDsn> failure(std::string* error, const char* reason) {
    if (error) *error = std::string("Invalid error-reporting DSN: ") + reason;
    return std::nullopt;
}
}  // namespace

std::optional<ReportingDsn> ReportingDsn::parse(std::string_view text, std::string* error) {
    auto url = Url::parse(text);
    if (!url) return failure(error, "not a URL");
    if (strcasecmp(url->scheme().c_str(), "https") != 0) return failure(error, "the scheme must be https");
    ReportingDsn dsn;
    dsn.publicKey = url->user();
    if (dsn.publicKey.empty()) return failure(error, "no public key");
    dsn.host = url->host();
    if (dsn.host.empty()) return failure(error, "no host");
    dsn.port = url->port();
    if (url->query() || url->fragment()) return failure(error, "query or fragment not allowed");
    std::string path = url->path();
    while (!path.empty() && path.back() == '/') path.pop_back();
    // The last segment is the project id, the rest the prefix: "/a/b/42" gives "42" and "/a/b",
    // while "/42" leaves the prefix empty.
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return failure(error, "no project id");
    dsn.projectId = path.substr(slash + 1);
    dsn.pathPrefix = path.substr(0, slash);
    if (dsn.projectId.empty()) return failure(error, "no project id");
    // `storeUrl` inserts the id unescaped, so only characters that need no escaping pass.
    for (char c : dsn.projectId) {
        bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
        if (!ok) return failure(error, "bad project id");
    }
    return dsn;
}

Url ReportingDsn::storeUrl() const {
    // An IPv6 host such as ::1 needs brackets to keep its colons apart from the port's.
    std::string authority = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    std::string text = "https://" + authority;
    if (port) text += ":" + std::to_string(*port);
    // `start` stays on a slash: "/a/b" yields "a", then "b", escaped separately so the slashes
    // remain separators.
    for (size_t start = 0; start < pathPrefix.size();) {
        size_t slash = pathPrefix.find('/', start + 1);
        std::string segment =
            pathPrefix.substr(start + 1, slash == std::string::npos ? std::string::npos : slash - start - 1);
        text += "/" + percentEncodePathSegment(segment);
        if (slash == std::string::npos) break;
        start = slash;
    }
    text += "/api/" + projectId + "/store/";
    return *Url::parse(text);
}

}  // namespace plat
