#pragma once
// The library's public entry class. This header holds its class-level constants and version
// calls; the payment calls are added with the entry class itself.
// Thread-safety: every member declared here may be used from any thread.

#include <string>
#include <string_view>

namespace vemo {

class Vemo {
public:
    // Option keys of the options dictionary given to initialize; each key's value is its own name.
    static constexpr std::string_view themeFileName = "themeFileName";  // string
    static constexpr std::string_view apiServerName = "apiServerName";  // string
    static constexpr std::string_view cardScanningEnabled = "cardScanningEnabled";  // Boolean

    // The library's version, e.g. "2.1.0", or "2.1.0_RC_57" in an integration build.
    static std::string getSDKVersion();
    // The formToken version the library accepts; the merchant's server asks for it when it
    // creates the payment.
    static int getFormTokenVersion();
};

}  // namespace vemo
