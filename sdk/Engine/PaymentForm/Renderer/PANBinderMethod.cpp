/*
 * Shares `PANEditing::cardDigits` with brand detection, so both work on the same number.
 */
#include "sdk/Engine/PaymentForm/Renderer/PANBinderMethod.h"

#include "sdk/Engine/PaymentForm/Renderer/PANEditing.h"

namespace vemo {

std::string PANBinderMethod::transform(const std::string& value) const { return PANEditing::cardDigits(value); }

}  // namespace vemo
