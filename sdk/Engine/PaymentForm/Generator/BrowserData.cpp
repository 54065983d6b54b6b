/*
 * Gathers the device facts a payment request carries: current reads the platform's time zone,
 * languages and, without a form size, the main screen, then hands them to make, which assembles
 * the dictionary from its arguments.
 */
#include "sdk/Engine/PaymentForm/Generator/BrowserData.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/LocaleSettings.h"
#include "platform/foundation/TimeZone.h"
#include "platform/ui/Screen.h"

#include <cctype>

namespace vemo {

namespace {

std::string languageCode(const std::vector<std::string>& preferredLanguages) {
    if (preferredLanguages.empty()) return "en";
    const std::string& first = preferredLanguages.front();
    // With no '-' in the text, find gives npos and substr takes it whole, so "pt" stays "pt" while
    // "en-US" is cut to "en".
    std::string code = first.substr(0, first.find('-'));
    // tolower is undefined for negative values other than EOF, hence the step through unsigned
    // char.
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return code;
}

}  // namespace

plat::Dict BrowserData::make(const std::vector<std::string>& preferredLanguages, int secondsFromGMT,
                             plat::ui::Size screenSize, const std::string& userAgent) {
    // An offset of 19800 seconds gives 330 minutes, and -12600 gives -210.
    return plat::Dict{
        {"deviceType", "BROWSER"},
        {"colorDepth", "32"},
        {"acceptHeader", "application/json"},
        {"javaEnabled", true},
        {"language", languageCode(preferredLanguages)},
        {"screenHeight", static_cast<double>(screenSize.height)},
        {"screenWidth", static_cast<double>(screenSize.width)},
        {"timeZoneOffset", secondsFromGMT / 60},
        {"userAgent", userAgent},
    };
}

plat::Dict BrowserData::current(std::optional<plat::ui::Size> formSize, const std::string& userAgent) {
    const int seconds = plat::TimeZone::current().secondsFromGMT(plat::clock().now());
    const plat::ui::Size size = formSize ? *formSize : plat::ui::Screen::main().bounds().size;
    return make(plat::LocaleSettings::current().preferredLanguages(), seconds, size, userAgent);
}

}  // namespace vemo
