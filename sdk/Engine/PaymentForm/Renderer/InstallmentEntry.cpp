/*
 * Turns a field's map of entry keys and texts into typed entries in numeric order. `parseAll`
 * converts every key before `parse` reads the first text, so a bad key yields no entries at all.
 */
#include "sdk/Engine/PaymentForm/Renderer/InstallmentEntry.h"

#include "platform/foundation/NumberParse.h"
#include "platform/foundation/Strings.h"

namespace vemo {

std::optional<InstallmentEntry> InstallmentEntry::parse(std::int64_t key, std::string_view text) {
    // Four splits give at most five parts, so in "3:1000:1:Plan:a:b" the brand is "a:b".
    const std::vector<std::string> parts = plat::split(text, ":", false, 4);
    if (parts.size() < 4) return std::nullopt;
    InstallmentEntry entry;
    entry.key = key;
    entry.paymentCount = plat::parseInt(parts[0]);
    entry.amountText = parts[1];
    entry.amount = plat::parseUInt64(parts[1]);
    entry.variantFlag = plat::parseInt(parts[2]);
    entry.label = parts[3];
    if (parts.size() >= 5) entry.brand = parts[4];
    return entry;
}

InstallmentEntry::List InstallmentEntry::parseAll(const std::map<std::string, std::string>& values) {
    List list;
    std::map<std::int64_t, const std::string*> byKey;
    for (const auto& [key, text] : values) {
        const auto integer = plat::parseInt(key);
        if (!integer) {
            list.fault = List::Fault::keyNotInteger;
            return list;
        }
        // The pointers refer to texts inside `values`, which outlives this local map.
        byKey.emplace(*integer, &text);  // the first spelling of an integer stays
    }
    for (const auto& [key, text] : byKey) {
        auto entry = parse(key, *text);
        if (!entry) {
            list.fault = List::Fault::tooFewColons;
            return list;
        }
        list.entries.push_back(std::move(*entry));
    }
    return list;
}

}  // namespace vemo
