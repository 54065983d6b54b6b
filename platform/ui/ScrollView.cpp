#include "platform/ui/ScrollView.h"

#include <algorithm>

#include "platform/ui/MainThread.h"

namespace plat::ui {

namespace {

// The start of the smallest move of [start, start + length) that shows [from, from + size)
// within it; a span longer than the window shows its start.
double shown(double start, double length, double from, double size) {
    if (size > length || from < start) return from;
    if (from + size > start + length) return from + size - length;
    return start;
}

}  // namespace

Ref<ScrollView> ScrollView::make(Rect frame) { return std::make_shared<ScrollView>(frame); }

void ScrollView::setContentOffset(Point offset) {
    PLAT_UI_MAIN();
    noteAnimatedChange();
    const bool changed = !(boundsOrigin_ == offset);
    boundsOrigin_ = offset;
    if (changed) contentOffsetChanged();
}

void ScrollView::setContentOffset(Point offset, bool animated) {
    if (!animated) return setContentOffset(offset);
    View::animate(0.3, [&] { setContentOffset(offset); });
}

void ScrollView::setContentSize(Size size) {
    PLAT_UI_MAIN();
    contentSize_ = size;
}

Point ScrollView::maximumContentOffset() const {
    const Size view = frame().size;
    return {std::max(0.0, contentSize_.width - view.width), std::max(0.0, contentSize_.height - view.height)};
}

Point ScrollView::clampedContentOffset(Point offset) const {
    const Point most = maximumContentOffset();
    return {std::clamp(offset.x, 0.0, most.x), std::clamp(offset.y, 0.0, most.y)};
}

void ScrollView::scrollRectToVisible(Rect rect, bool animated) { scrollRectToVisible(rect, animated, bounds()); }

void ScrollView::scrollRectToVisible(Rect rect, bool animated, Rect visible) {
    const Point offset = contentOffset();
    // Where the visible part would start for the rect to show, then the offset that puts it there.
    const double x = shown(visible.minX(), visible.width(), rect.minX(), rect.width());
    const double y = shown(visible.minY(), visible.height(), rect.minY(), rect.height());
    const Point wanted = clampedContentOffset({offset.x + x - visible.minX(), offset.y + y - visible.minY()});
    if (!(wanted == offset)) setContentOffset(wanted, animated);
}

}  // namespace plat::ui
