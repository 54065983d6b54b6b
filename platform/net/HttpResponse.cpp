/*
 * Finds a header by scanning the whole list, because a name may occur more than once.
 */
#include "platform/net/HttpResponse.h"

#include <strings.h>

namespace plat {

std::optional<std::string> HttpResponse::header(std::string_view name) const {
    // Stays nullopt without a match, which tells an absent header from an empty one.
    std::optional<std::string> value;
    for (const auto& [key, text] : headers) {
        if (key.size() != name.size() || strncasecmp(key.data(), name.data(), name.size()) != 0) continue;
        if (value) {
            *value += ", ";
            *value += text;
        } else {
            value = text;
        }
    }
    return value;
}

}  // namespace plat
