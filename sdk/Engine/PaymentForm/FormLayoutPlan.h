#pragma once
// Where the payment form places the renderers below the card number, from what each renderer says
// of itself (`AbstractRendererProtocol::placement`), in the order of the render list:
//  - one row of two equal halves always comes first: with an expiry date, the first expiry date on
//    the left and the first security code (or nothing) on the right; without one, the first
//    security code (or nothing) on the left and nothing on the right;
//  - every other renderer follows in list order, in the column below the row, except the save-card
//    switch, which goes into the box under the card; a second expiry date or security code is
//    not placed at all.
// Indices are places in the render list. Stateless; any thread.

#include "sdk/Engine/PaymentForm/Renderer/Core/AbstractRendererProtocol.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace vemo {

struct FormLayoutPlan {
    using Placement = AbstractRendererProtocol::Placement;

    std::optional<size_t> rowLeft;  // an empty half when none
    std::optional<size_t> rowRight;
    std::vector<size_t> column;  // below the row, top to bottom
    std::vector<size_t> saveCardBox;
    std::vector<bool> placed;  // per renderer: whether it is on the form

    static FormLayoutPlan make(const std::vector<Placement>& placements);
};

}  // namespace vemo
