/*
 * Returns the three names the build passes in as macros; the views point at string literals, which
 * stay valid for the whole process.
 */
#include "platform/foundation/ModuleNames.h"

#if !defined(PLAT_MODULE_NAME) || !defined(PLAT_SDK_BUNDLE_NAME) || !defined(PLAT_FRAMEWORKS_DIR_NAME)
#error "the build names the module, its bundle and its frameworks folder (platform/CMakeLists.txt)"
#endif

namespace plat {

std::string_view moduleName() { return PLAT_MODULE_NAME; }
std::string_view sdkBundleName() { return PLAT_SDK_BUNDLE_NAME; }
std::string_view frameworksFolderName() { return PLAT_FRAMEWORKS_DIR_NAME; }

}  // namespace plat
