// The drop-down list's placement as a table: each case names the window, anchor and keyboard it
// places the list among and where the list must go.
#include "sdk/View/DropDown/src/DropDownPlacement.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vemo {
namespace {

using Direction = DropDownPlacement::Direction;

// One row of the table: the input for placeDropDown and the layout it has to return.
struct Case {
    std::string name;
    DropDownPlacement placement;
    DropDownLayout expected;
};

// A 375x667 window, three 44-point rows, an anchor 200 wide and 44 high at (20, y).
DropDownPlacement at(double anchorY, Direction direction = Direction::bottom) {
    // The base case that the table varies. Three rows of 44 give the table height of 132, and the
    // fitting width of 120 is below the anchor's 200, so the anchor sets the width unless a case
    // changes it.
    DropDownPlacement p;
    p.direction = direction;
    p.anchored = true;
    p.anchorFrame = plat::ui::Rect{20, anchorY, 200, 44};
    p.anchorWidth = 200;
    p.fittingWidth = 120;
    p.tableHeight = 132;
    p.rowHeight = 44;
    p.windowBounds = p.windowFrame = plat::ui::Rect{0, 0, 375, 667};
    return p;
}

// Takes the placement by value, so a change stays within its own case.
template <class Change> DropDownPlacement with(DropDownPlacement p, Change change) {
    change(p);
    return p;
}

// Turns a layout into one line of text, so that a single comparison covers all the fields and a
// failure prints both layouts in full.
std::string describe(const DropDownLayout& l) {
    return "x " + std::to_string(l.x) + ", y " + std::to_string(l.y) + ", width " + std::to_string(l.width) +
           ", offscreen " + std::to_string(l.offscreenHeight) + ", visible " + std::to_string(l.visibleHeight) +
           (l.canBeDisplayed ? ", shown" : ", not shown");
}

// Expected values read x, y, width, hidden height, visible height, shown. The lower limit is the
// window's bottom less 20, here 647: from y 560 the list would end at 692, so 45 is hidden and 87
// visible. A keyboard top of 400 moves the limit to 380; from y 350 that leaves 30, less than one
// row, and the list is not shown.
const Case kCases[] = {
    {"below its anchor", at(100), {20, 100, 200, 0, 132, true}},
    {"below, moved by the bottom offset",
     with(at(100),
          [](auto& p) {
              p.bottomOffset = {0, 44};
          }),
     {20, 144, 200, 0, 132, true}},
    {"below, past the window's bottom padding", at(560), {20, 560, 200, 45, 87, true}},
    {"below, past the offset from the window's bottom",
     with(at(500), [](auto& p) { p.offsetFromWindowBottom = 50; }),
     {20, 500, 200, 35, 97, true}},
    {"below, past the keyboard's top",
     with(at(300), [](auto& p) { p.keyboardTop = 400; }),
     {20, 300, 200, 52, 80, true}},
    {"below, under a keyboard it does not reach",
     with(at(100), [](auto& p) { p.keyboardTop = 400; }),
     {20, 100, 200, 0, 132, true}},
    {"less than a row left above the keyboard",
     with(at(350), [](auto& p) { p.keyboardTop = 400; }),
     {20, 350, 200, 102, 30, false}},
    {"any direction: above when below hides more",
     with(at(560, Direction::any),
          [](auto& p) {
              // Above, the list ends at the anchor's bottom plus this offset: 560 + 44 - 44 = 560,
              // so it starts at 428 and hides nothing, against 45 below.
              p.topOffset = {0, -44};
          }),
     {20, 428, 200, 0, 132, true}},
    {"any direction: below when it fits", at(100, Direction::any), {20, 100, 200, 0, 132, true}},
    {"above, held below the window's top padding", at(50, Direction::top), {20, 20, 200, 58, 74, true}},
    {"no anchor: centred in the window",
     with(at(0),
          [](auto& p) {
              // The base case is anchored, so all three anchor values are cleared. Centring gives
              // (375 - 150) / 2 = 112.5 and (667 - 132) / 2 = 267.5.
              p.anchored = false;
              p.anchorFrame.reset();
              p.anchorWidth.reset();
              p.fittingWidth = 150;
          }),
     {112.5, 267.5, 150, 0, 132, true}},
    {"as wide as its widest row at least",
     with(at(100), [](auto& p) { p.fittingWidth = 260; }),
     {20, 100, 260, 0, 132, true}},
    {"an explicit width wins over the widest row",
     with(at(100),
          [](auto& p) {
              p.width = 90;
              p.fittingWidth = 260;
          }),
     {20, 100, 90, 0, 132, true}},
    {"pushed left to stay inside the window",
     with(at(100), [](auto& p) { p.anchorFrame->origin.x = 300; }),
     {175, 100, 200, 0, 132, true}},
    {"narrowed when pushing left is not enough",
     with(at(100), [](auto& p) { p.width = 500; }),
     {0, 100, 375, 0, 132, true}},
};

TEST(DropDownPlacementTest, PlacesTheListAmongItsAnchorWindowAndKeyboard) {
    for (const Case& c : kCases) {
        const DropDownLayout got = placeDropDown(c.placement);
        EXPECT_EQ(describe(got), describe(c.expected)) << c.name;
    }
}

}  // namespace
}  // namespace vemo
