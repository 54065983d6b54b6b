/*
 * Computes a list's position, width and visible height purely from the measurements passed in.
 * placeDropDown chooses between below and above, widens the result to the widest row, then pulls
 * it inside the window. Widening has to come first, because a wider list may cross the right edge.
 */
#include "sdk/View/DropDown/src/DropDownPlacement.h"

namespace vemo {

namespace {

using CGFloat = plat::ui::CGFloat;

CGFloat anchorWidthOrFitting(const DropDownPlacement& p) { return p.anchorWidth ? *p.anchorWidth : p.fittingWidth; }

DropDownLayout below(const DropDownPlacement& p) {
    DropDownLayout layout;
    // Taking off the offset keeps the right edge level with the anchor's: an anchor 200 wide with
    // an x offset of 10 gives 190.
    layout.width = p.width ? *p.width : anchorWidthOrFitting(p) - p.bottomOffset.x;
    CGFloat left, top;
    if (p.anchorFrame) {
        left = p.anchorFrame->minX();
        top = p.anchorFrame->minY();
    } else {
        left = p.windowFrame.midX() - layout.width / 2;
        top = p.windowFrame.midY() - p.tableHeight / 2;
    }
    layout.x = left + p.bottomOffset.x;
    layout.y = top + p.bottomOffset.y;
    const CGFloat bottom = layout.y + p.tableHeight;
    const CGFloat windowLimit = p.windowBounds.maxY() - p.padding - p.offsetFromWindowBottom;
    // With the keyboard's top at 400 and padding 20, a list ending at 430 hides 50. A list that
    // clears the keyboard is still checked against the window's limit.
    if (p.keyboardTop && bottom > *p.keyboardTop - p.padding)
        layout.offscreenHeight = bottom - (*p.keyboardTop - p.padding);
    else if (bottom > windowLimit)
        layout.offscreenHeight = bottom - windowLimit;
    return layout;
}

DropDownLayout above(const DropDownPlacement& p) {
    DropDownLayout layout;
    layout.x = (p.anchorFrame ? p.anchorFrame->minX() : 0) + p.topOffset.x;
    layout.y = (p.anchorFrame ? p.anchorFrame->maxY() : 0) + p.topOffset.y - p.tableHeight;
    const CGFloat topLimit = p.windowBounds.minY() + p.padding;
    // For an anchor bottom of 150, no offset and a table of 200, y is -50; with the limit at 20,
    // 70 is hidden and y becomes 20.
    if (layout.y < topLimit) {
        layout.offscreenHeight = topLimit - layout.y;
        layout.y = topLimit;
    }
    layout.width = p.width ? *p.width : anchorWidthOrFitting(p) - p.topOffset.x;
    return layout;
}

void keepInsideWindow(DropDownLayout& layout, const DropDownPlacement& p) {
    const CGFloat right = p.windowBounds.maxX();
    if (layout.x + layout.width <= right) return;
    // In a window 320 wide, x 200 and width 150 move x to 170. With x 10 and width 340 this gives
    // -20, so x becomes 0 and the width 320.
    const CGFloat moved = layout.x - (layout.x + layout.width - right);
    if (moved > 0) {
        layout.x = moved;
    } else {
        layout.x = 0;
        layout.width += moved;
    }
}

}  // namespace

DropDownLayout placeDropDown(const DropDownPlacement& p) {
    using Direction = DropDownPlacement::Direction;
    DropDownLayout layout;
    if (!p.anchored || p.direction == Direction::bottom) {
        layout = below(p);
    } else if (p.direction == Direction::top) {
        layout = above(p);
    } else {
        layout = below(p);
        if (layout.offscreenHeight > 0) {
            const DropDownLayout top = above(p);
            // The comparison is strict, so when both sides hide the same height the list stays
            // below.
            if (layout.offscreenHeight > top.offscreenHeight) layout = top;
        }
    }
    if (!p.width && p.fittingWidth > layout.width) layout.width = p.fittingWidth;
    keepInsideWindow(layout, p);
    layout.visibleHeight = p.tableHeight - layout.offscreenHeight;
    // The visible height can be negative when more is hidden than the table holds; with a positive
    // row height, that or an empty table fails this test.
    layout.canBeDisplayed = layout.visibleHeight >= p.rowHeight;
    return layout;
}

}  // namespace vemo
