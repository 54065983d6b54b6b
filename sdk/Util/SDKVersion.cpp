/*
 * Builds the version string from the bundle's info dictionary, with a build suffix in one
 * configuration mode.
 */
#include "sdk/Util/SDKVersion.h"

#include "platform/foundation/Any.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/JsonMembers.h"
#include "sdk/Configurations/Configuration.h"
#include "sdk/Util/BundleUtil.h"

namespace vemo {

namespace {

// A null dictionary and a member without a value both read as empty.
std::string infoStringOrEmpty(const plat::Dict* info, const char* key) {
    return info ? plat::stringMember(*info, key).value_or("") : "";
}

}  // namespace

std::string SDKVersion::current() {
    auto bundle = BundleUtil::getBundle();
    const plat::Dict* info = bundle ? bundle->infoDictionary() : nullptr;
    const std::string version = infoStringOrEmpty(info, "CFBundleShortVersionString");
    if (Configuration::kSDKMode() == Configuration::kSdkInteMode) {
        // Versions 2.1.0 and 45 give "2.1.0_RC_45"; without a dictionary only "_RC_" remains.
        return version + "_RC_" + infoStringOrEmpty(info, "CFBundleVersion");
    }
    return version;
}

}  // namespace vemo
