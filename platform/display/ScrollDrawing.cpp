/*
 * Copies what a scroll view shows into a plain value, so that painting and the redraw digest work
 * from the same figures and not from the live view. `of` fills it, `paint` lays the separators
 * beneath the subviews and `paintOver` lays the bars above them. Separators stay in content
 * coordinates until `paint` subtracts the offset.
 */
#include "platform/display/ScrollDrawing.h"

#include <algorithm>

#include "platform/display/Pen.h"
#include "platform/display/TextStyle.h"
#include "platform/layout/DisplayMetrics.h"
#include "platform/layout/ViewKind.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace plat::display {

ScrollDrawing ScrollDrawing::of(const ui::ScrollView& scroll) {
    ScrollDrawing drawing;
    drawing.content = scroll.contentSize();
    drawing.offset = scroll.contentOffset();
    if (auto* table = layout::viewAs<ui::TableView>(&scroll)) {
        drawing.separatorColor = table->separatorColor().value_or(layout::metrics::kSeparatorColor);
        // A visible path without a cell adds no separator. For a plain scroll view the list stays
        // empty and `paint` draws nothing.
        for (auto& path : table->indexPathsForVisibleRows())
            if (auto cell = table->cellForRow(path)) drawing.separators.push_back(cell->frame().maxY());
    }
    return drawing;
}

void ScrollDrawing::digestDrawn(Digest& digest) const {
    digest.value(content);
    digest.value(offset);
    // The count goes in ahead of the values, which marks where the list ends and the colour
    // begins.
    digest.value(separators.size());
    for (double at : separators) digest.value(at);
    digest.value(separatorColor);
}

void ScrollDrawing::paint(const graphene_rect_t& rect, GtkSnapshot* snapshot) const {
    const GdkRGBA line = toRgba(separatorColor);
    const double inset = layout::metrics::kCellInset;
    for (double bottom : separators) {
        // A row bottom of 88 with an offset of 44 and an origin of 0 gives 43.5, so the half-unit
        // line ends exactly on the row's bottom edge.
        const double y = rect.origin.y + bottom - offset.y - 0.5;
        const graphene_rect_t separator =
            rectAt({rect.origin.x + inset, y}, {std::max(0.0, double(rect.size.width) - inset), 0.5});
        gtk_snapshot_append_color(snapshot, &line, &separator);
    }
}

void ScrollDrawing::paintOver(const graphene_rect_t& rect, GtkSnapshot* snapshot) const {
    constexpr double kThickness = 3, kInset = 2, kShortest = 20;
    const GdkRGBA color{0, 0, 0, 0.35f};
    for (const bool vertical : {true, false}) {
        const double view = vertical ? rect.size.height : rect.size.width;
        const double whole = vertical ? content.height : content.width;
        // The overflow demanded here also keeps the divisor `whole - view` above zero further
        // down.
        if (!(whole > view + 0.5) || view < 2 * kShortest) continue;
        const double track = view - 2 * kInset;
        // A view of 400 over content of 1000 has a track of 396 and a bar of 158.4; at offset 300
        // of 600 the bar starts 118.8 along the track.
        const double length = std::max(kShortest, track * view / whole);
        const double at = (track - length) * std::clamp((vertical ? offset.y : offset.x) / (whole - view), 0.0, 1.0);
        const graphene_rect_t bar =
            vertical ? rectAt({rect.origin.x + rect.size.width - kInset - kThickness, rect.origin.y + kInset + at},
                              {kThickness, length})
                     : rectAt({rect.origin.x + kInset + at, rect.origin.y + rect.size.height - kInset - kThickness},
                              {length, kThickness});
        const GskRoundedRect shape = rounded(
            bar, kThickness / 2, ui::kMinXMinYCorner | ui::kMaxXMinYCorner | ui::kMaxXMaxYCorner | ui::kMinXMaxYCorner);
        gtk_snapshot_push_rounded_clip(snapshot, &shape);
        gtk_snapshot_append_color(snapshot, &color, &bar);
        gtk_snapshot_pop(snapshot);
    }
}

}  // namespace plat::display
