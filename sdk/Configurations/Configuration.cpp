#include "sdk/Configurations/Configuration.h"

#include "platform/foundation/Any.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Once.h"
#include "platform/foundation/Permanent.h"
#include "platform/foundation/Strings.h"
#include "sdk/Util/BundleUtil.h"

#include <optional>

namespace vemo {

namespace {

// The Info value of `key` when it is a string; nothing when absent, of another type, or when the
// bundle has no Info dictionary.
std::optional<std::string> infoString(std::string_view key) {
    auto bundle = BundleUtil::getBundle();
    if (!bundle) return std::nullopt;
    const plat::Dict* info = bundle->infoDictionary();
    if (!info) return std::nullopt;
    auto found = info->find(std::string(key));
    if (found == info->end()) return std::nullopt;
    return found->second.asString();
}

}  // namespace

// The frozen values are permanent: a payment's worker may read them while the process exits, after
// the static objects made since the library's exit handler was registered are gone.
const std::string& Configuration::kErrorReportingKey() {
    static plat::Permanent<plat::Once<std::string>> key(
        [] { return infoString(kErrorReportingInfoKey).value_or(std::string(kInvalidErrorReportingKey)); });
    return key->get();
}

bool Configuration::kActiveLog() {
    static plat::Permanent<plat::Once<bool>> active(
        [] { return plat::toLower(infoString("ActiveLog").value_or("False")) == "true"; });
    return active->get();
}

const std::string& Configuration::kSDKMode() {
    static plat::Permanent<plat::Once<std::string>> mode(
        [] { return infoString("SDKMode").value_or(std::string(kSdkProdMode)); });
    return mode->get();
}

std::string Configuration::getDomainByIdentify(std::string_view identifier) {
    const std::string invalid(kInvalidPlatformMapping);
    auto mapping = infoString("PlatformMapping");
    if (!mapping) return invalid;
    auto bytes = plat::base64Decode(*mapping, plat::IgnoreUnknown::Yes);
    if (!bytes) return invalid;
    auto root = plat::parseJson(*bytes);
    if (!root) return invalid;
    const plat::Any* items = root->find("items");
    if (!items || !items->asArray()) return invalid;
    for (const plat::Any& item : *items->asArray()) {
        if (!item.asDict()) continue;
        const plat::Any* prefix = item.find("prefix");
        const plat::Any* endpoint = item.find("endpoint");
        if (!prefix || !prefix->asString() || !endpoint || !endpoint->asDict()) continue;
        if (*prefix->asString() != identifier) continue;
        const plat::Any* api = endpoint->find("api");
        if (!api) return invalid;
        return api->asString().value_or(invalid);
    }
    return invalid;
}

}  // namespace vemo
