#pragma once
// One error event as the library hands it to the error-reporting client.
// Thread-safety: value type.

#include <map>
#include <string>
#include <string_view>

#include "platform/foundation/Export.h"

namespace plat {

// What ends a text of an event that was cut to fit a limit.
inline constexpr std::string_view kTextCutMarker = "...[cut]";

struct PLAT_EXPORT ErrorEvent {
    // 1 = error, 2 = warning, 3 = info (the library's levels; 0 = debug, 4 = fatal also accepted).
    int level = 1;
    std::string logger;
    std::string message;
    std::map<std::string, std::string> extras;
};

}  // namespace plat
