// The version calls of the entry class.
#include <vemo/Vemo.h>

#include "platform/foundation/Any.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/JsonMembers.h"
#include "sdk/Configurations/Configuration.h"
#include "sdk/Manager/DNA/DNAParser.h"
#include "sdk/Util/BundleUtil.h"

namespace vemo {

namespace {

std::string infoStringOrEmpty(const plat::Dict* info, const char* key) {
    return info ? plat::stringMember(*info, key).value_or("") : "";
}

}  // namespace

std::string Vemo::getSDKVersion() {
    auto bundle = BundleUtil::getBundle();
    const plat::Dict* info = bundle ? bundle->infoDictionary() : nullptr;
    const std::string version = infoStringOrEmpty(info, "CFBundleShortVersionString");
    if (Configuration::kSDKMode() == Configuration::kSdkInteMode) {
        return version + "_RC_" + infoStringOrEmpty(info, "CFBundleVersion");
    }
    return version;
}

// The formToken version is the payment description version the decoder accepts.
int Vemo::getFormTokenVersion() { return static_cast<int>(DNAParser::dnaVersionSupported); }

}  // namespace vemo
