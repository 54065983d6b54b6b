/*
 * Converts between notification user info and typed values. The builders store values under the
 * same key constants the readers look up, so the type written and the type asked for must change
 * together. No state is kept between calls, and a value that cannot be read comes back as an empty
 * optional, false or null.
 */
#include "sdk/Util/Notifications.h"

#include "platform/ui/TextField.h"

namespace vemo {

std::optional<std::vector<plat::Ref<BaseRule>>> readValidationList(const plat::Notification& notification) {
    const plat::Any* entry = notification.value(kValidationListKey);
    if (!entry) return std::nullopt;
    const plat::Array* array = entry->asArray();
    if (!array) return std::nullopt;
    std::vector<plat::Ref<BaseRule>> rules;
    rules.reserve(array->size());
    for (const plat::Any& element : *array) {
        // One element that is not a BaseRule, or is a null reference, rejects the whole list, so a
        // partial rule set is not returned.
        auto rule = element.as<plat::Ref<BaseRule>>();
        if (!rule || !*rule) return std::nullopt;
        rules.push_back(*rule);
    }
    return rules;
}

bool readIsPaymentInProcess(const plat::Notification& notification) {
    return notification.get<bool>(kIsPaymentInProcessKey).value_or(false);
}

std::optional<int> readRenderTag(const plat::Notification& notification) {
    return notification.get<int>(kRenderTagValue);
}

std::optional<bool> readIsAutoFocusEnabled(const plat::Notification& notification) {
    return notification.get<bool>(kIsAutoFocusEnabled);
}

plat::Ref<plat::ui::TextField> readActiveField(const plat::Notification& notification) {
    return notification.get<plat::Ref<plat::ui::TextField>>(kActiveField).value_or(nullptr);
}

std::optional<std::string> readAssociatedBrand(const plat::Notification& notification) {
    return notification.get<std::string>(kAssociatedBrandKey);
}

plat::Dict validationListInfo(const std::vector<plat::Ref<BaseRule>>& rules) {
    plat::Array array;
    array.reserve(rules.size());
    // Each rule is stored as a plain Object reference, which readValidationList casts back to
    // BaseRule element by element.
    for (const auto& rule : rules) array.emplace_back(plat::Ref<plat::Object>(rule));
    return {{kValidationListKey, plat::Any(std::move(array))}};
}

plat::Dict paymentInProcessInfo(bool isPaymentInProcess) { return {{kIsPaymentInProcessKey, isPaymentInProcess}}; }

plat::Dict renderTagInfo(int tag) { return {{kRenderTagValue, tag}}; }

plat::Dict autoFocusInfo(bool enabled, const plat::Ref<plat::ui::TextField>& activeField) {
    plat::Dict info{{kIsAutoFocusEnabled, enabled}};
    // With a null field the key stays absent, and readActiveField then falls back to null.
    if (activeField) info[kActiveField] = plat::Any(activeField);
    return info;
}

plat::Dict associatedBrandInfo(const std::string& brandName) { return {{kAssociatedBrandKey, brandName}}; }

}  // namespace vemo
