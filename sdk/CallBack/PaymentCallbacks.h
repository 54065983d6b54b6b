#pragma once
// The app's two callbacks of a payment, as the layers below the entry class pass them along: the
// same types as `Vemo::SuccessCallback` and `Vemo::ErrorCallback` (sdk/Vemo.cpp asserts it), named
// here so that the engine need not include the entry class's header.

#include <functional>
#include <optional>

#include <vemo/VemoError.h>
#include <vemo/VemoResponse.h>

namespace vemo {

using PaymentSuccessCallback = std::function<void(const VemoResponse& response)>;
using PaymentErrorCallback = std::function<void(const VemoError& error, const std::optional<VemoResponse>& response)>;

}  // namespace vemo
