#pragma once
// A data-source name of the error-tracking service: "https://PUBLIC_KEY@HOST[:PORT]/[PREFIX/]PROJECT_ID".
// The store endpoint is "https://HOST[:PORT]/[PREFIX/]api/PROJECT_ID/store/".
// Thread-safety: value type.

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Export.h"
#include "platform/foundation/Url.h"

namespace plat {

struct PLAT_EXPORT ReportingDsn {
    std::string publicKey;
    std::string host;
    std::optional<int> port;
    std::string pathPrefix;  // "" or "/prefix" (no trailing "/")
    std::string projectId;

    // The parsed DSN, or nullopt with `error` set: not a URL, not https, no key, no host or no
    // project id.
    static std::optional<ReportingDsn> parse(std::string_view text, std::string* error = nullptr);

    Url storeUrl() const;
};

}  // namespace plat
