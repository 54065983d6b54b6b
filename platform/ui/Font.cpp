/*
 * Looks up faces in a process-wide list of installed names that starts empty and can be reset. The
 * system face bypasses the list, so it resolves even when nothing is installed.
 */
#include "platform/ui/Font.h"

#include <algorithm>

#include "platform/foundation/Permanent.h"
#include "platform/foundation/StaticResets.h"

namespace plat::ui {

namespace {
std::vector<std::string>& registry() {
    static plat::Permanent<std::vector<std::string>> names;
    // Clears the vector in place, so references handed out earlier stay valid.
    static const plat::detail::RegisteredReset reset([] { names->clear(); });
    return *names;
}
}  // namespace

std::optional<Font> Font::named(const std::string& name, double size) {
    if (name == kSystemName) return system(size);
    auto& names = registry();
    if (std::find(names.begin(), names.end(), name) == names.end()) return std::nullopt;
    return Font{name, size};
}

Font Font::system(double size) { return Font{kSystemName, size}; }
Font Font::defaultLabel() { return system(17); }

void Font::install(const std::string& name) {
    auto& names = registry();
    // Installing a name twice leaves one entry, in first-installed order.
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}
std::vector<std::string> Font::installed() { return registry(); }

}  // namespace plat::ui
