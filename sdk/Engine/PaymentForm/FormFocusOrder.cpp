/*
 * Answers focus questions by linear search over the stops, giving an index into the caller's
 * vector or nothing.
 */
#include "sdk/Engine/PaymentForm/FormFocusOrder.h"

namespace vemo {

std::optional<size_t> FormFocusOrder::withTag(const std::vector<Stop>& stops, int tag) {
    for (size_t i = 0; i < stops.size(); ++i)
        if (stops[i].tag == tag) return i;
    return std::nullopt;
}

std::optional<size_t> FormFocusOrder::firstEnabled(const std::vector<Stop>& stops, int firstTag) {
    // A run of consecutive tags is never longer than the stops.
    int tag = firstTag;
    // The step limit ends the walk even if the stops are all disabled. With 300 disabled and 301
    // enabled, the second step returns 301's index.
    for (size_t step = 0; step < stops.size(); ++step, ++tag) {
        const auto found = withTag(stops, tag);
        if (!found || stops[*found].enabled) return found;
    }
    return std::nullopt;
}

std::optional<size_t> FormFocusOrder::firstInvalid(const std::vector<Stop>& stops) {
    for (size_t i = 0; i < stops.size(); ++i)
        if (!stops[i].valid) return i;
    return std::nullopt;
}

}  // namespace vemo
