#pragma once
// What the simulator's payment result says about the payment it answers: the created payment's
// amount, currency and order id (read from the payment description its formToken was minted for)
// and the card as a payment server shows it: the number masked (the first six and the last four
// digits kept, "X" in between) and the brand the library's default BIN ranges give it (the first
// name of the range's set).
// Value type; the functions are pure (the BIN ranges are read once per process); any thread.

#include <cstdint>
#include <string>
#include <string_view>

namespace vemo::sim {

struct SimPayment {
    std::uint64_t amount = 0;
    std::string currency;
    std::string orderId;  // empty: the description names no order
    std::string maskedPan;  // empty: the request carried no card number
    std::string brand;  // empty: no range holds the number

    // Amount, currency and order id of a payment description (JSON text); a member that is missing
    // or of another type stays empty (0 for the amount).
    static SimPayment fromDescription(std::string_view dnaJson);
    // This payment paid with `pan`: the masked number and its brand filled in.
    SimPayment withCard(std::string_view pan) const;

    // "497010XXXXXX0003" for "4970100000000003"; a number of fewer than ten characters is all "X".
    static std::string maskPan(std::string_view pan);
    static std::string detectBrand(std::string_view pan);
};

}  // namespace vemo::sim
