/*
 * Keeps headers in a vector and finds them by linear search, with one case-blind name test for
 * setting, reading and removing.
 */
#include "platform/net/HttpRequest.h"

#include <strings.h>

#include <algorithm>

namespace plat {

namespace {
bool sameName(std::string_view a, std::string_view b) {
    // Equal sizes come first, so the comparison stays inside both views.
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}
}  // namespace

void HeaderList::set(std::string name, std::string value) {
    for (auto& entry : entries_) {
        if (sameName(entry.first, name)) {
            // The first spelling stays: setting "accept" after "Accept" changes only the value.
            entry.second = std::move(value);
            return;
        }
    }
    entries_.emplace_back(std::move(name), std::move(value));
}

std::optional<std::string> HeaderList::get(std::string_view name) const {
    for (const auto& entry : entries_) {
        if (sameName(entry.first, name)) return entry.second;
    }
    return std::nullopt;
}

void HeaderList::remove(std::string_view name) {
    std::erase_if(entries_, [&](const auto& entry) { return sameName(entry.first, name); });
}

}  // namespace plat
