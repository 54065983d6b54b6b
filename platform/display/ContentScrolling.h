#pragma once
// The scroll views of a shown tree as the display keeps them (internal to platform/display):
//  - the content size follows the laid-out content: a list's rows (all of them, at the row
//    height, as wide as the list), else the extent of the scroll view's shown subviews (their
//    solved frames); nothing else has to set it;
//  - the content offset stays within the content (a scroll to past its end, such as a scroll to
//    the content's height, shows its end), so that what is drawn and where input lands, which
//    both follow the offset, show content;
//  - a view is brought into view by scrolling each scroll view that holds it, innermost first, as
//    little as it takes, clear of a part of the window that is covered (the keyboard layer);
//  - the scroll view a person's scrolling at a point moves: the innermost one under the point
//    that can still move that way on that axis.
// Main thread only.

#include <optional>
#include <vector>

#include "platform/ui/Geometry.h"
#include "platform/ui/View.h"

namespace plat::ui {
class ScrollView;
}

namespace plat::display {

// The content size of `scroll` as laid out.
ui::Size laidOutContentSize(const ui::ScrollView& scroll);
// Gives every scroll view among `views` its laid-out content size and keeps its offset within it;
// true when an offset or a content size changed.
bool followContent(const std::vector<Ref<ui::View>>& views);
// Scrolls the scroll views holding `view` until it shows (`part` of it, in its own coordinates,
// when given); `covered` (window coordinates) is a part of the window it must show clear of. True
// when an offset changed.
bool bringIntoView(const ui::View& view, std::optional<ui::Rect> covered, std::optional<ui::Rect> part = std::nullopt);
// The scroll view to move by `delta` (content points, x and y) from `hit` (the view under the
// pointer) up its ancestors, on the axis that `delta` names (x when `horizontal`); null when none
// can move that way.
ui::ScrollView* scrollerFor(ui::View* hit, double delta, bool horizontal);
// Moves `scroll`'s offset by `delta`, within the content; true when it moved.
bool scrollBy(ui::ScrollView& scroll, ui::Point delta);

}  // namespace plat::display
