/*
 * Reads the order's data from a payment description and later adds the card's masked number and
 * brand to a copy. Brand lookups share one BIN range tree, loaded on first use.
 */
#include "tools/sim/SimPayment.h"

#include "platform/foundation/Json.h"
#include "sdk/Engine/PaymentForm/Detector/BinRangeTree.h"

#include <fstream>
#include <iterator>
#include <optional>

namespace vemo::sim {

namespace {

constexpr size_t kKeptFirst = 6;
constexpr size_t kKeptLast = 4;

const BinRangeTree& binRanges() {
    // Initialised once, even when several threads arrive together. Text that does not parse gives
    // a default tree, which then stays for the life of the process.
    static const BinRangeTree tree = [] {
        std::ifstream in(std::string(VEMO_BUNDLE_SOURCE_DIR) + "/BINRangeFile.json", std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        return BinRangeTree::fromJsonText(text).value_or(BinRangeTree());
    }();
    return tree;
}

}  // namespace

SimPayment SimPayment::fromDescription(std::string_view dnaJson) {
    SimPayment payment;
    const std::optional<plat::Any> dna = plat::parseJson(dnaJson);
    // Unparseable text is not an error: the payment keeps amount 0 and empty texts.
    if (!dna) return payment;
    if (const plat::Any* amount = dna->find("amount")) {
        if (auto value = amount->asUInt()) payment.amount = *value;
    }
    if (const plat::Any* currency = dna->find("currency")) payment.currency = currency->asString().value_or("");
    if (const plat::Any* orderId = dna->find("orderId")) payment.orderId = orderId->asString().value_or("");
    return payment;
}

SimPayment SimPayment::withCard(std::string_view pan) const {
    SimPayment payment = *this;
    payment.maskedPan = maskPan(pan);
    payment.brand = detectBrand(pan);
    return payment;
}

std::string SimPayment::maskPan(std::string_view pan) {
    // This check also keeps the subtraction below from wrapping around. A 13-digit number keeps 6
    // and 4 digits with 13 - 6 - 4 = 3 "X" between them.
    if (pan.size() < kKeptFirst + kKeptLast) return std::string(pan.size(), 'X');
    return std::string(pan.substr(0, kKeptFirst)) + std::string(pan.size() - kKeptFirst - kKeptLast, 'X') +
           std::string(pan.substr(pan.size() - kKeptLast));
}

std::string SimPayment::detectBrand(std::string_view pan) {
    const BinRangeTree& tree = binRanges();
    const int set = tree.lookup(pan);
    // The no-set value must be ruled out before brandSet() is asked for names, and front() needs a
    // list that is not empty.
    if (set == BinRangeTree::kNoBrandSet || tree.brandSet(set).names.empty()) return "";
    return tree.brandSet(set).names.front();
}

}  // namespace vemo::sim
