#pragma once
// Maps the API server name an app passes to `Vemo::initialize` (option "apiServerName") to the
// address of the BIN-range file to download: each listed API server belongs to the France platform
// or to the world platform, and each platform publishes its own file. The host names are
// deployment data, all listed in Domain.cpp.
// Thread-safety: constants only; any thread.

#include <map>
#include <optional>
#include <string>

namespace vemo {

struct Domain {
    Domain() = delete;

    // The France platform's file, also the download address used without a server name.
    static const std::string kPlatformFranceUrl;
    // The world platform's file.
    static const std::string kPlatformWorldUrl;
    // The 22 API server base addresses, written exactly as an app passes them, to their file.
    static const std::map<std::string, std::string> domainDict;

    // No name: the France file. A listed name (exact comparison: case, blanks and a trailing "/"
    // count): its file. Otherwise sends the event "Unknown domain." (logger "Domain", extra
    // "Unknown domain" = the name) and throws VemoMobError MOB_011.
    static std::string getPlatformUrlByAPIServerName(const std::optional<std::string>& apiServerName);
};

}  // namespace vemo
