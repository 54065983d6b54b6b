/*
 * Sorts renderer indices into row, column and box in a single pass, then settles the row once the
 * pass has seen all placements.
 */
#include "sdk/Engine/PaymentForm/FormLayoutPlan.h"

namespace vemo {

FormLayoutPlan FormLayoutPlan::make(const std::vector<Placement>& placements) {
    FormLayoutPlan plan;
    // Starts all false, so a second expiry date or security code, which no branch records, stays
    // marked as not placed.
    plan.placed.assign(placements.size(), false);
    std::optional<size_t> expiry;
    std::optional<size_t> securityCode;
    for (size_t i = 0; i < placements.size(); ++i) {
        switch (placements[i]) {
        case Placement::expiryHalf:
            if (!expiry) expiry = i;
            break;
        case Placement::securityCodeHalf:
            if (!securityCode) securityCode = i;
            break;
        case Placement::saveCardBox:
            plan.saveCardBox.push_back(i);
            plan.placed[i] = true;
            break;
        case Placement::column:
            plan.column.push_back(i);
            plan.placed[i] = true;
            break;
        }
    }
    // Decided after the loop because the list may hold the two in either order: {column,
    // securityCodeHalf, expiryHalf} gives left 2, right 1 and column {0}.
    plan.rowLeft = expiry ? expiry : securityCode;
    plan.rowRight = expiry ? securityCode : std::nullopt;
    if (plan.rowLeft) plan.placed[*plan.rowLeft] = true;
    if (plan.rowRight) plan.placed[*plan.rowRight] = true;
    return plan;
}

}  // namespace vemo
