/*
 * Cuts text with two chained searches, the second resuming at the end of the first match.
 */
#include "sdk/Util/StringSlice.h"

#include "platform/foundation/Strings.h"

namespace vemo {

std::optional<std::string> slice(std::string_view subject, std::string_view fromString, std::string_view toString) {
    if (fromString.empty() || toString.empty()) return std::nullopt;
    const auto start = plat::findCanonical(subject, fromString, 0);
    if (!start) return std::nullopt;
    const auto end = plat::findCanonical(subject, toString, start->second);
    if (!end) return std::nullopt;
    // In "a[b]" cut between the brackets, start is (1, 2) and end is (3, 4), so substr(2, 1) gives
    // "b".
    return std::string(subject.substr(start->second, end->first - start->second));
}

}  // namespace vemo
