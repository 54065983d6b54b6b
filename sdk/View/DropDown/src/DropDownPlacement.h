#pragma once
// Where a drop-down list goes in its window and how much of its table fits: the list's placement
// arithmetic as one pure function of what it reads from the list, its anchor, the window and the
// keyboard (DropDownZQ gathers those and applies the answer to its constraints).
//
// Below the anchor (the default, and for Direction::any unless above hides less): at the anchor's
// top-left plus the bottom offset (centred in the window when the anchor has no view), as wide as
// the anchor less the offset's x; what runs past the keyboard's top (when it shows) or the window's
// bottom (less the padding and the offset from the window's bottom) is off screen. Above: its bottom
// at the anchor's bottom plus the top offset, clamped to the window's top padding. Then, without an
// explicit width, as wide as its widest row at least; pushed left to stay inside the window, and
// narrowed when that is not enough. It can be shown when at least one row is visible.
// Stateless; any thread.

#include <optional>

#include "platform/ui/Geometry.h"

namespace vemo {

// Where the container goes (window coordinates) and how much of the table fits.
struct DropDownLayout {
    plat::ui::CGFloat x = 0, y = 0, width = 0, offscreenHeight = 0, visibleHeight = 0;
    bool canBeDisplayed = false;
};

struct DropDownPlacement {
    enum class Direction { any, top, bottom };
    using CGFloat = plat::ui::CGFloat;

    Direction direction = Direction::any;
    // Whether the list has an anchor at all (without one it is centred below nothing).
    bool anchored = false;
    // The anchor's frame in window coordinates and its own width, when the anchor is a view.
    std::optional<plat::ui::Rect> anchorFrame;
    std::optional<CGFloat> anchorWidth;
    // The width the owner set, else the widest row's.
    std::optional<CGFloat> width;
    CGFloat fittingWidth = 0;
    plat::ui::Point topOffset, bottomOffset;
    CGFloat offsetFromWindowBottom = 0;
    CGFloat tableHeight = 0, rowHeight = 0;
    // The keyboard's top in window coordinates, while it is shown.
    std::optional<CGFloat> keyboardTop;
    plat::ui::Rect windowBounds, windowFrame;
    // The margin kept from the window's edges and from the keyboard.
    CGFloat padding = 20;
};

DropDownLayout placeDropDown(const DropDownPlacement& placement);

}  // namespace vemo
