#pragma once
// An RGBA colour with components in [0, 1]. Value type; usable on any thread.
// `named` looks up the host app's named colours: the main bundle's `Colors.json`, a flat object
// {"PrimaryColor": "#RRGGBBAA"} (or "#RRGGBB").

#include <optional>
#include <string>

#include "platform/foundation/Export.h"

namespace plat {
class Bundle;
}

namespace plat::ui {

struct PLAT_EXPORT Color {
    double r = 0, g = 0, b = 0, a = 0;

    static Color rgb(double r, double g, double b, double a = 1) { return {r, g, b, a}; }
    static Color white(double w, double a = 1) { return {w, w, w, a}; }
    static Color white() { return white(1); }
    static Color black() { return white(0); }
    static Color clear() { return {0, 0, 0, 0}; }
    Color withAlpha(double alpha) const { return {r, g, b, alpha}; }
    bool operator==(const Color&) const = default;

    // The app's named colour, or nothing when the bundle has no such entry or the file is absent
    // or malformed. The file path is the bundle's "Colors.json" resource.
    static std::optional<Color> named(const std::string& name, const Bundle& main);
    // Parses "#RRGGBB" or "#RRGGBBAA" (case-insensitive); nothing for anything else.
    static std::optional<Color> fromHex(const std::string& text);
};

// Platform version gate: the stand-in behaves as a recent system, so every check passes.
struct PLAT_EXPORT OS {
    static bool versionAtLeast(int) { return true; }
};

}  // namespace plat::ui
