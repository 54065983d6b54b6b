#pragma once
// The names of the library built on the platform, given by its build as configuration (see
// platform/CMakeLists.txt); the platform's code writes none of them itself.
//   moduleName()           qualifies type names in logs: "<module>.<ClassName>"
//   sdkBundleName()        the library's resource folder, found next to the shared object that
//                          holds the platform
//   frameworksFolderName() the folder of optional frameworks, next to that shared object too
// Compile-time constants: safe from any thread.

#include <string_view>

#include "platform/foundation/Export.h"

namespace plat {

PLAT_EXPORT std::string_view moduleName();
PLAT_EXPORT std::string_view sdkBundleName();
PLAT_EXPORT std::string_view frameworksFolderName();

}  // namespace plat
