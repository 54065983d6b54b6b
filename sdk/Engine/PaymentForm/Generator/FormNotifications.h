#pragma once
// The internal notifications the generators post and observe, with their user-info keys.
// Compile-time constants; any thread.

#include <string_view>

namespace vemo::FormNotifications {

inline constexpr std::string_view DidPaymentFormValidationRequired = "KNotificationChangeInRenderValue";
inline constexpr std::string_view DidNextFocusRequired = "kNotificationNextFocusRequired";
inline constexpr std::string_view DidPanValidationRulesShouldBeUpdated = "kNotificationUpdatePANValidationRules";
inline constexpr std::string_view kIsPaymentInProcessKey = "kIsPaymentInProcessKey";
inline constexpr std::string_view kRenderTagValue = "kRenderTagValue";
inline constexpr std::string_view kValidationListKey = "kValidationListKey";

}  // namespace vemo::FormNotifications
