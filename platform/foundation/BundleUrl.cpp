// The URL side of Bundle, kept apart so the bundle's file lookups do not depend on URL parsing.
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Url.h"

namespace plat {

std::optional<Url> Bundle::url(std::string_view name, std::string_view ext) const {
    auto file = path(name, ext);
    if (!file) return std::nullopt;
    return Url::fileUrl(*file);
}

Url Bundle::bundleUrl() const { return Url::fileUrl(directory_); }

}  // namespace plat
