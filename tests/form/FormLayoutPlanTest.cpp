// Where the form places its renderers, and which field takes the focus.
#include "sdk/Engine/PaymentForm/FormFocusOrder.h"
#include "sdk/Engine/PaymentForm/FormLayoutPlan.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vemo {
namespace {

using Placement = FormLayoutPlan::Placement;
using Stops = std::vector<FormFocusOrder::Stop>;

// 'E' expiry date, 'C' security code, 'T' a column renderer, 'R' the save-card switch.
std::vector<Placement> placements(const std::string& kinds) {
    // One entry per known letter, in order, so an index in the resulting plan is also a position
    // in the string; other letters add nothing.
    std::vector<Placement> list;
    for (char kind : kinds) {
        if (kind == 'E') list.push_back(Placement::expiryHalf);
        if (kind == 'C') list.push_back(Placement::securityCodeHalf);
        if (kind == 'T') list.push_back(Placement::column);
        if (kind == 'R') list.push_back(Placement::saveCardBox);
    }
    return list;
}

// The plan holds indexes into the input, not the placements themselves, and `placed` has one flag
// per input.
TEST(FormLayoutPlan, RowColumnAndBox) {
    struct Case {
        std::string kinds;
        std::optional<size_t> left, right;
        std::vector<size_t> column, box;
        std::vector<bool> placed;
    };
    // In "TEC" the column renderer is 0, the expiry date 1 and the security code 2, so the row is
    // 1 and 2 and the column {0}. In "ECCE" the row is filled by 0 and 1, which leaves 2 and 3
    // unplaced.
    const std::vector<Case> cases{
        {"", std::nullopt, std::nullopt, {}, {}, {}},
        {"E", 0, std::nullopt, {}, {}, {true}},
        {"C", 0, std::nullopt, {}, {}, {true}},  // the security code alone takes the left half
        {"CE", 1, 0, {}, {}, {true, true}},  // the expiry date always on the left
        {"TEC", 1, 2, {0}, {}, {true, true, true}},
        {"ECRT", 0, 1, {3}, {2}, {true, true, true, true}},
        {"ECCE", 0, 1, {}, {}, {true, true, false, false}},  // second ones are not placed
        {"TRTR", std::nullopt, std::nullopt, {0, 2}, {1, 3}, {true, true, true, true}},
    };
    for (const Case& c : cases) {
        const auto plan = FormLayoutPlan::make(placements(c.kinds));
        EXPECT_EQ(plan.rowLeft, c.left) << c.kinds;
        EXPECT_EQ(plan.rowRight, c.right) << c.kinds;
        EXPECT_EQ(plan.column, c.column) << c.kinds;
        EXPECT_EQ(plan.saveCardBox, c.box) << c.kinds;
        EXPECT_EQ(plan.placed, c.placed) << c.kinds;
    }
}

// The search starts at tag 300 and goes up by one while the field found is disabled; a missing tag
// ends it. The result is a position in the list, not a tag.
TEST(FormFocusOrder, FirstEnabledFollowsConsecutiveTags) {
    struct Case {
        const char* what;
        Stops stops;
        std::optional<size_t> found;
    };
    // In the last row 300 is disabled, so 301 is looked up next and found at position 2, although
    // the enabled 302 stands before it.
    const std::vector<Case> cases{
        {"no field", {}, std::nullopt},
        {"the card number itself", {{300, true}, {301, true}}, 0},
        {"a read-only saved card: the next field", {{300, false}, {301, true}}, 1},
        {"past two disabled fields", {{300, false}, {301, false}, {302, true}}, 2},
        {"a gap in the tags ends the search", {{300, false}, {302, true}}, std::nullopt},
        {"every field disabled", {{300, false}, {301, false}}, std::nullopt},
        {"no card number", {{301, true}}, std::nullopt},
        {"by tag, not by place", {{300, false}, {302, true}, {301, true}}, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(FormFocusOrder::firstEnabled(c.stops, 300), c.found) << c.what;
}

TEST(FormFocusOrder, ByTagAndFirstInvalid) {
    // The values are tag, enabled and valid. Tag 301 appears twice to show that the first one
    // wins.
    const Stops stops{{300, true, true}, {301, false, false}, {302, true, false}, {301, true, true}};
    EXPECT_EQ(FormFocusOrder::withTag(stops, 301), 1u);  // the first carrying it, enabled or not
    EXPECT_EQ(FormFocusOrder::withTag(stops, 303), std::nullopt);
    // Position 1 is disabled as well as invalid, so being disabled does not exempt a field from
    // this search.
    EXPECT_EQ(FormFocusOrder::firstInvalid(stops), 1u);
    EXPECT_EQ(FormFocusOrder::firstInvalid({{300, true, true}}), std::nullopt);
}

}  // namespace
}  // namespace vemo
