#pragma once
// The payment mode of a DNA: test ("TEST" in any letter case) or production.

namespace vemo {

enum class PaymentMode { test, production };

}  // namespace vemo
