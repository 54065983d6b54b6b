#pragma once
// Colours and font of the library's screens. A theme property list is loaded at initialisation:
// the app's main bundle file of the given name (default "PaymentSdkTheme.plist"), else the SDK
// bundle's own "PaymentSdkTheme.plist". Each accessor answers, at every call, from the theme (for
// the primary and secondary colours), then the app's named colour, then a built-in default.
// Theme file: {"PaymentSDKColor": {"PaymentSDK_PrimaryColor": "#RRGGBB",
// "PaymentSDK_SecondaryColor": "#RRGGBB"}, "PaymentSDKFont": "<font name>"}; a value of another
// type counts as absent. Nothing here fails or logs.
// Thread-safety: loadThemeDict on the initialising thread, accessors on any thread (the theme is
// replaced as a whole under a lock).

#include "platform/foundation/Any.h"

#include <optional>
#include <string>

namespace plat::ui {
struct Color;
}

namespace vemo {

class ThemeResource {
public:
    // Loads the theme; `fileName` is the app's theme name without extension. Replaces what an
    // earlier call loaded (absent when no file is found or readable).
    static void loadThemeDict(const std::optional<std::string>& fileName = std::nullopt);
    // The loaded theme, if any.
    static std::optional<plat::Dict> themeDict();

    static plat::ui::Color getSdkPrimaryColor();
    static plat::ui::Color getSdkSecondaryColor();
    static plat::ui::Color getColorForTextError();
    static plat::ui::Color getColorForText();
    static plat::ui::Color getColorForTextPlaceHolder();
    static plat::ui::Color getColorForDisableComponents();
    static plat::ui::Color getColorForBackground();
    static plat::ui::Color getColorForTextInTestForm();

    // The theme's font name; nothing when absent or empty.
    static std::optional<std::string> getPreferredFontName();
};

}  // namespace vemo
