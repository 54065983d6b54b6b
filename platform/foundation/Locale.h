#pragma once
// Shorthand for the installed LocaleSettings, read at every call (see LocaleSettings.h).

#include "platform/foundation/Export.h"
#include "platform/foundation/LocaleSettings.h"

#include <string>
#include <vector>

namespace plat {

class PLAT_EXPORT Locale {
public:
    static std::vector<std::string> preferredLanguages() { return LocaleSettings::current().preferredLanguages(); }
    static std::string currentIdentifier() { return LocaleSettings::current().currentIdentifier(); }
};

}  // namespace plat
