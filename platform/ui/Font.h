#pragma once
// A font is a face name and a point size; nothing is rasterised. `named` consults a settable
// registry of installed faces (empty by default, plus the system faces), so a theme naming an
// unknown face falls back to the default as on the platform. Main thread only.

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Export.h"

namespace plat::ui {

struct PLAT_EXPORT Font {
    std::string name;
    double pointSize = 17;

    static constexpr const char* kSystemName = ".SystemFont";

    // The installed face of that name at `size`, or nothing when it is not installed.
    static std::optional<Font> named(const std::string& name, double size);
    static Font system(double size);
    // The font a label uses when none is set (system 17).
    static Font defaultLabel();
    Font withSize(double size) const { return {name, size}; }
    bool operator==(const Font&) const = default;

    // Installed-face registry for tests and the demo.
    static void install(const std::string& name);
    static std::vector<std::string> installed();
};

}  // namespace plat::ui
