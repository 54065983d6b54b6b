#pragma once
// The library's internal events: renderers, the form screen, the text-field bar and the
// generators talk through the default notification centre under these names and user-info keys.
// Names and keys are fixed strings (the validation-required name alone starts with a capital K).
//
// Observers register for any sender and never read the object. A notification without user
// info reads like one whose keys are all missing. Each key has one typed reader below that
// states its fallback for a missing or ill-typed value (reads are strict: the string "302" is not
// the Int 302, the Int 1 is not the Bool true); observers use these readers, never `Any` casts of
// their own. Posters build user info with the matching `…Info` helpers so the value types agree.
//
// Who posts and who observes:
//  DidPanValidationRulesShouldBeUpdated  card generator → card-number renderers (kValidationListKey)
//  DidPaymentFormValidationRequired      renderers, form screen → form generator (kIsPaymentInProcessKey)
//  DidHideKeyboardRequired               drop-down lists, help buttons, form screen → form screen
//  DidNextFocusRequired                  renderers on end of editing → form generator (kRenderTagValue)
//  DidChangeAutoFocusCapabilityRequired  text-field bar, renderers → form screen
//                                        (kIsAutoFocusEnabled, kActiveField)
//  DidInstallmentSelected                installments renderer → card-number renderers (kAssociatedBrandKey)
//  DidScanCardSelected                   scan offer → form screen (no user info, no object)
//  DidSetLayoutNeeded                    scan offer → form screen
// Delivery is synchronous on the posting thread (the main queue for all of these); a
// notification posted while nobody listens is lost.

#include "platform/dispatch/Notification.h"
#include "sdk/Engine/PaymentForm/Rule/Core/BaseRule.h"

#include <optional>
#include <string>
#include <vector>

namespace plat::ui {
class TextField;
}

namespace vemo {

// --- raw names ----------------------------------------------------------------------------------
inline constexpr char kNotificationUpdatePANValidationRules[] = "kNotificationUpdatePANValidationRules";
inline constexpr char KNotificationChangeInRenderValue[] = "KNotificationChangeInRenderValue";
inline constexpr char kNotificationHideKeyboardRequired[] = "kNotificationHideKeyboardRequired";
inline constexpr char kNotificationNextFocusRequired[] = "kNotificationNextFocusRequired";
inline constexpr char kNotificationChangeAutoFocusCapability[] = "kNotificationChangeAutoFocusCapability";
inline constexpr char kNotificationInstallmentSelected[] = "kNotificationInstallmentSelected";
inline constexpr char kNotificationScanCardSelected[] = "kNotificationScanCardSelected";
inline constexpr char kNotificationLayoutNeeded[] = "kNotificationLayoutNeeded";
inline constexpr char kNotificationCardNumberEdited[] = "kNotificationCardNumberEdited";

// --- names (what posters and observers use) -----------------------------------------------------
struct NotificationName {
    static constexpr const char* DidPanValidationRulesShouldBeUpdated = kNotificationUpdatePANValidationRules;
    static constexpr const char* DidPaymentFormValidationRequired = KNotificationChangeInRenderValue;
    static constexpr const char* DidHideKeyboardRequired = kNotificationHideKeyboardRequired;
    static constexpr const char* DidNextFocusRequired = kNotificationNextFocusRequired;
    static constexpr const char* DidChangeAutoFocusCapabilityRequired = kNotificationChangeAutoFocusCapability;
    static constexpr const char* DidInstallmentSelected = kNotificationInstallmentSelected;
    static constexpr const char* DidScanCardSelected = kNotificationScanCardSelected;
    static constexpr const char* DidSetLayoutNeeded = kNotificationLayoutNeeded;
    // The card number's text was changed (typed, deleted, pasted or cleared); the form's message
    // banner about the previous attempt goes.
    static constexpr const char* DidCardNumberEdited = kNotificationCardNumberEdited;
};

// --- user-info keys (each value is its own name) ------------------------------------------------
inline constexpr char kValidationListKey[] = "kValidationListKey";  // array of BaseRule
inline constexpr char kIsPaymentInProcessKey[] = "kIsPaymentInProcessKey";  // Bool
inline constexpr char kRenderTagValue[] = "kRenderTagValue";  // Int: the text field's tag
inline constexpr char kIsAutoFocusEnabled[] = "kIsAutoFocusEnabled";  // Bool
inline constexpr char kActiveField[] = "kActiveField";  // the renderer's text field
inline constexpr char kAssociatedBrandKey[] = "kAssociatedBrandKey";  // String: a brand name

// --- typed readers ------------------------------------------------------------------------------
// The rule list when the value is an array whose every element is a BaseRule (an empty array is
// an empty list); nothing (no rule change) when missing or ill-typed.
std::optional<std::vector<plat::Ref<BaseRule>>> readValidationList(const plat::Notification& notification);
// The Bool; false when missing or not a Bool.
bool readIsPaymentInProcess(const plat::Notification& notification);
// The Int tag when it fits an int; nothing (no focus move) otherwise.
std::optional<int> readRenderTag(const plat::Notification& notification);
// The Bool; nothing (leave the current setting) when missing or not a Bool.
std::optional<bool> readIsAutoFocusEnabled(const plat::Notification& notification);
// The text field (any TextField kind); null (clear the active field) when missing or another kind.
plat::Ref<plat::ui::TextField> readActiveField(const plat::Notification& notification);
// The brand name; nothing (bind the active brand) when missing or not a String.
std::optional<std::string> readAssociatedBrand(const plat::Notification& notification);

// --- user-info builders for posters -------------------------------------------------------------
plat::Dict validationListInfo(const std::vector<plat::Ref<BaseRule>>& rules);
plat::Dict paymentInProcessInfo(bool isPaymentInProcess);
plat::Dict renderTagInfo(int tag);
// `activeField` is added only when given (only the begin-editing post carries it).
plat::Dict autoFocusInfo(bool enabled, const plat::Ref<plat::ui::TextField>& activeField = nullptr);
plat::Dict associatedBrandInfo(const std::string& brandName);

}  // namespace vemo
