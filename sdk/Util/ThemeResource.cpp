/*
 * Resolves the screens' colours through a chain of sources, and the font name from the theme
 * alone. loadThemeDict finds and parses the property list, then swaps it into one shared state;
 * readers take a shared pointer from there under the lock and search the dictionary after
 * releasing it. Until a theme is loaded, the primary and secondary colours come from the app's
 * named colours or the built-in defaults, and there is no font name.
 */
#include "sdk/Util/ThemeResource.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Once.h"
#include "platform/foundation/Permanent.h"
#include "platform/foundation/PropertyList.h"
#include "platform/ui/Color.h"
#include "sdk/Util/BundleUtil.h"
#include "sdk/Util/UIColorExtension.h"

#include <memory>
#include <mutex>

namespace vemo {

namespace {

constexpr std::string_view kThemeFileName = "PaymentSdkTheme";
constexpr std::string_view kThemeFileExtension = ".plist";
constexpr std::string_view kColorDictRoot = "PaymentSDKColor";
constexpr std::string_view kPrimaryColorKey = "PaymentSDK_PrimaryColor";
constexpr std::string_view kSecondaryColorKey = "PaymentSDK_SecondaryColor";
constexpr std::string_view kFontKey = "PaymentSDKFont";
constexpr std::string_view kPrimaryColor = "PrimaryColor";
constexpr std::string_view kSecondaryColor = "SecondaryColor";
constexpr std::string_view kTextColor = "TextColor";
constexpr std::string_view kTextErrorColor = "TextErrorColor";
constexpr std::string_view kTextPlaceHolderColor = "TextPlaceHolderColor";
constexpr std::string_view kDisableComponentColor = "DisableComponentColor";
constexpr std::string_view kBackgroundColor = "BackgroundColor";

// The loaded theme, replaced as a whole; readers keep the dictionary they took.
struct ThemeState {
    std::mutex mutex;  // guards theme
    std::shared_ptr<const plat::Dict> theme;
};

// A plat::Once, forgotten by the tests' process reset like every class-wide state.
ThemeState& state() {
    static plat::Permanent<plat::Once<std::shared_ptr<ThemeState>>> shared(
        [] { return std::make_shared<ThemeState>(); });
    return *shared->get();
}

// Copies the pointer, not the dictionary, so the lock is held only briefly and a theme replaced
// meanwhile stays alive until the caller lets go of it.
std::shared_ptr<const plat::Dict> currentTheme() {
    std::lock_guard lock(state().mutex);
    return state().theme;
}

// A name the app does not ship goes straight to the library's file, without trying the default
// name in the app bundle: "Dark" missing there gives the SDK bundle's PaymentSdkTheme.plist.
std::optional<std::string> getThemeFileUrl(const std::optional<std::string>& name) {
    const std::string fileName = name.value_or(std::string(kThemeFileName));
    if (auto app = BundleUtil::getApplicationBundle()) {
        if (auto path = app->path(fileName, kThemeFileExtension)) return path;
    }
    // The library's own theme always goes by the default name.
    if (auto sdk = BundleUtil::getBundle()) return sdk->path(kThemeFileName, kThemeFileExtension);
    return std::nullopt;
}

// Each missing or mistyped level returns nothing, which sends the caller on to the named colour.
// Any text value ends the search, since the hex parser has no failure result.
std::optional<plat::ui::Color> getColorFromTheme(std::string_view key) {
    auto theme = currentTheme();
    if (!theme) return std::nullopt;
    auto colors = theme->find(std::string(kColorDictRoot));
    if (colors == theme->end() || !colors->second.asDict()) return std::nullopt;
    const plat::Any* value = colors->second.find(key);
    if (!value) return std::nullopt;
    auto text = value->asString();
    if (!text) return std::nullopt;
    return colorFromHexString(*text, 1.0);
}

// Named colours need OS 11; below that, or without an app bundle or a colour of that name, the
// fallback is returned.
plat::ui::Color getColorByName(std::string_view name, const plat::ui::Color& fallback) {
    auto app = BundleUtil::getApplicationBundle();
    if (!app || !plat::ui::OS::versionAtLeast(11)) return fallback;
    return plat::ui::Color::named(std::string(name), *app).value_or(fallback);
}

// Components are fractions of 255: 49, 58 and 110 are the bytes of #313A6E.
const plat::ui::Color kDefaultPrimary = plat::ui::Color::rgb(49.0 / 255.0, 58.0 / 255.0, 110.0 / 255.0, 1.0);

}  // namespace

void ThemeResource::loadThemeDict(const std::optional<std::string>& fileName) {
    std::shared_ptr<const plat::Dict> loaded;
    // The file is found and read before the lock is taken, so currentTheme does not wait for it.
    // When either step fails, loaded stays null and still replaces the earlier theme.
    if (auto path = getThemeFileUrl(fileName)) {
        if (auto dict = plat::readPlistDictionary(*path)) loaded = std::make_shared<const plat::Dict>(std::move(*dict));
    }
    std::lock_guard lock(state().mutex);
    state().theme = std::move(loaded);
}

std::optional<plat::Dict> ThemeResource::themeDict() {
    auto theme = currentTheme();
    if (!theme) return std::nullopt;
    // Returns a copy, which the caller may change without touching the shared theme.
    return *theme;
}

plat::ui::Color ThemeResource::getSdkPrimaryColor() {
    if (auto color = getColorFromTheme(kPrimaryColorKey)) return *color;
    return getColorByName(kPrimaryColor, kDefaultPrimary);
}

plat::ui::Color ThemeResource::getSdkSecondaryColor() {
    if (auto color = getColorFromTheme(kSecondaryColorKey)) return *color;
    return getColorByName(kSecondaryColor, plat::ui::Color::white());
}

plat::ui::Color ThemeResource::getColorForTextError() {
    return getColorByName(kTextErrorColor, plat::ui::Color::rgb(220.0 / 255.0, 0, 0, 1.0));
}

plat::ui::Color ThemeResource::getColorForText() { return getColorByName(kTextColor, plat::ui::Color::black()); }

plat::ui::Color ThemeResource::getColorForTextPlaceHolder() {
    return getColorByName(kTextPlaceHolderColor, plat::ui::Color::rgb(0.8, 0.8, 0.8, 1.0));
}

plat::ui::Color ThemeResource::getColorForDisableComponents() {
    return getColorByName(kDisableComponentColor, plat::ui::Color::rgb(70.0 / 255.0, 70.0 / 255.0, 70.0 / 255.0, 1.0));
}

plat::ui::Color ThemeResource::getColorForBackground() {
    return getColorByName(kBackgroundColor, plat::ui::Color::rgb(1.0, 1.0, 1.0, 1.0));
}

// Leaves out the theme file, so a primary colour set there does not change this text, while the
// app's named PrimaryColor does.
plat::ui::Color ThemeResource::getColorForTextInTestForm() { return getColorByName(kPrimaryColor, kDefaultPrimary); }

std::optional<std::string> ThemeResource::getPreferredFontName() {
    auto theme = currentTheme();
    if (!theme) return std::nullopt;
    auto font = theme->find(std::string(kFontKey));
    if (font == theme->end()) return std::nullopt;
    auto name = font->second.asString();
    if (!name || name->empty()) return std::nullopt;
    return name;
}

}  // namespace vemo
