#pragma once
// The description of the browser in which the cardholder authenticates (the form's 3-D Secure web
// view), sent with every payment request under "device". Nine entries:
//   "deviceType" "BROWSER", "colorDepth" "32" (text), "acceptHeader" "application/json",
//   "javaEnabled" true, "language" (first preferred language, cut at its first "-", lower case;
//   "en" when the platform lists none), "screenHeight"/"screenWidth" (points, doubles),
//   "timeZoneOffset" (minutes east of UTC now, daylight saving included, truncated toward zero),
//   "userAgent" (the web view's own text; "" until it has answered).
// Built afresh for every request; nothing is kept here.
// Stateless. `current` reads the clock, the locale settings and the main screen: main queue.

#include "platform/foundation/Any.h"
#include "platform/ui/Geometry.h"

#include <optional>
#include <string>
#include <vector>

namespace vemo {

class BrowserData {
public:
    static plat::Dict make(const std::vector<std::string>& preferredLanguages, int secondsFromGMT,
                           plat::ui::Size screenSize, const std::string& userAgent);

    // With the platform's languages, time zone and clock; the form's main container size when
    // given, else the main screen's size.
    static plat::Dict current(std::optional<plat::ui::Size> formSize, const std::string& userAgent);
};

}  // namespace vemo
