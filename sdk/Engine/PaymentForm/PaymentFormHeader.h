#pragma once
// What the payment form's header shows and how the form behaves with it: the order, the amount in
// minor units as decimal digits ("0" or none: a card registration), its currency, the shop's name
// and whether the payment runs in production (no test banner). Set by the form generator before the
// form's view loads.

#include <optional>
#include <string>

namespace vemo {

struct PaymentFormHeader {
    std::optional<std::string> orderId;
    std::optional<std::string> currency;
    std::optional<std::string> amount;
    std::optional<std::string> shopName;
    bool isProductionMode = false;

    // The order the payment is for: `orderId` when set and not empty (the generator stores "" for
    // a description without one, and an empty reference is no order to show or to name).
    std::optional<std::string> orderReference() const { return orderId && !orderId->empty() ? orderId : std::nullopt; }
    // No amount, or "0": the form registers a card instead of paying.
    bool isRegisterMode() const { return !amount || *amount == "0"; }
    // The amount in minor units written in the currency; nullopt unless both are set and the
    // amount is all digits.
    std::optional<std::string> formattedAmount() const;
};

}  // namespace vemo
