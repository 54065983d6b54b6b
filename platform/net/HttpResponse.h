#pragma once
// The status line and headers of an HTTP answer (the body travels separately).
// Header names are compared without regard to case; a header sent several times reads as its
// values joined with ", ".
// Thread-safety: value type.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/foundation/Export.h"
#include "platform/foundation/Url.h"

namespace plat {

struct PLAT_EXPORT HttpResponse {
    int status = 0;
    // The URL that answered (the request's URL, since redirects are not followed for requests the
    // library sends through a session).
    std::optional<Url> url;
    // Headers in the order received, names as sent by the server.
    std::vector<std::pair<std::string, std::string>> headers;

    std::optional<std::string> header(std::string_view name) const;
};

}  // namespace plat
