/*
 * Keeps scroll views in step with their contents and moves them on request. After layout,
 * followContent refreshes content sizes and pulls offsets back into range; bringIntoView scrolls
 * the ancestors of a view until it shows; scrollerFor picks the view that can take a scroll step
 * and scrollBy applies it. The functions that move something report whether anything really
 * changed, so a caller can tell when there is nothing further to do.
 */
#include "platform/display/ContentScrolling.h"

#include <algorithm>
#include <cmath>

#include "platform/layout/ViewKind.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"

namespace plat::display {

namespace {

// Room kept around a view brought into view, so that what labels it just outside shows too.
constexpr double kRevealMargin = 8;

bool near(double a, double b) { return std::fabs(a - b) < 0.01; }

}  // namespace

ui::Size laidOutContentSize(const ui::ScrollView& scroll) {
    const double width = scroll.frame().size.width;
    // A table reports its own content height, so its subviews are not measured; its width is that
    // of the frame.
    if (auto* table = layout::viewAs<ui::TableView>(&scroll)) return {width, table->contentHeight()};
    ui::Size size;
    for (const auto& sub : scroll.subviews()) {
        if (sub->isHidden()) continue;
        const ui::Rect frame = sub->frame();
        size.width = std::max(size.width, frame.maxX());
        size.height = std::max(size.height, frame.maxY());
    }
    return size;
}

bool followContent(const std::vector<Ref<ui::View>>& views) {
    bool changed = false;
    for (const auto& view : views) {
        auto* scroll = layout::viewAs<ui::ScrollView>(view.get());
        if (!scroll) continue;
        const ui::Size size = laidOutContentSize(*scroll);
        const ui::Size was = scroll->contentSize();
        // Differences under 0.01 count as equal, so rounding noise neither rewrites the size nor
        // reports a change.
        if (!near(size.width, was.width) || !near(size.height, was.height)) {
            scroll->setContentSize(size);
            changed = true;
        }
        const ui::Point offset = scroll->contentOffset();
        // Clamped after the new size is stored, so an offset left beyond the end of shrunken
        // content is pulled back.
        const ui::Point kept = scroll->clampedContentOffset(offset);
        if (!(kept == offset)) {
            scroll->setContentOffset(kept);
            changed = true;
        }
    }
    return changed;
}

bool bringIntoView(const ui::View& view, std::optional<ui::Rect> covered, std::optional<ui::Rect> part) {
    bool moved = false;
    // Goes from the innermost scroll view outwards and converts the rect afresh for each, because
    // scrolling an inner one can move the view within the outer ones.
    for (ui::View* v = view.superview(); v; v = v->superview()) {
        auto* scroll = layout::viewAs<ui::ScrollView>(v);
        if (!scroll || !scroll->isScrollEnabled()) continue;
        const ui::Rect rect = view.convert(part.value_or(view.bounds()), scroll);
        ui::Rect visible = scroll->bounds();
        if (covered) {
            // The part of the scroll view above the covered part of the window.
            const ui::Rect shown = scroll->convert(scroll->bounds(), nullptr);
            const bool across = covered->minX() < shown.maxX() && shown.minX() < covered->maxX();
            // Only an area that overlaps the scroll view both across and down shortens it. With
            // the view shown from 100 to 500 and the covered part starting at 350, a height of 250
            // remains; one starting above 100 leaves 0.
            if (across && covered->minY() < shown.maxY() && covered->maxY() > shown.minY())
                visible.size.height = std::max(0.0, covered->minY() - shown.minY());
        }
        const ui::Rect wanted(rect.minX() - kRevealMargin, rect.minY() - kRevealMargin,
                              rect.width() + 2 * kRevealMargin, rect.height() + 2 * kRevealMargin);
        const ui::Point before = scroll->contentOffset();
        scroll->scrollRectToVisible(wanted, false, visible);
        moved = moved || !(scroll->contentOffset() == before);
    }
    return moved;
}

ui::ScrollView* scrollerFor(ui::View* hit, double delta, bool horizontal) {
    if (delta == 0 || !std::isfinite(delta)) return nullptr;
    for (ui::View* v = hit; v; v = v->superview()) {
        auto* scroll = layout::viewAs<ui::ScrollView>(v);
        if (!scroll || !scroll->isScrollEnabled()) continue;
        const double at = horizontal ? scroll->contentOffset().x : scroll->contentOffset().y;
        const ui::Point most = scroll->maximumContentOffset();
        const double end = horizontal ? most.x : most.y;
        // A scroll view already at its end in this direction is passed over, so the step reaches
        // an outer one. With an end of 200, an offset of 199.995 counts as there.
        if ((delta > 0 && at < end - 0.01) || (delta < 0 && at > 0.01)) return scroll;
    }
    return nullptr;
}

bool scrollBy(ui::ScrollView& scroll, ui::Point delta) {
    const ui::Point offset = scroll.contentOffset();
    // Clamping comes before the comparison, so a step that only pushes against the edge returns
    // false and sets nothing.
    const ui::Point next = scroll.clampedContentOffset({offset.x + delta.x, offset.y + delta.y});
    if (next == offset) return false;
    scroll.setContentOffset(next);
    return true;
}

}  // namespace plat::display
