#pragma once
// What a scroll view draws, described once (internal to platform/display): over its content, when
// the content is larger than it, thin bars at its right and bottom edges as overlay scroll bars show
// (the visible part's length against the whole, and where it lies); a table also draws a separator
// under each visible row. The painter draws a scroll view from it and the redraw signature folds it
// in. Main thread only (reads views).

#include <gtk/gtk.h>

#include <vector>

#include "platform/display/Digest.h"
#include "platform/ui/Color.h"
#include "platform/ui/ScrollView.h"

namespace plat::display {

struct ScrollDrawing {
    ui::Size content;
    ui::Point offset;
    // A table's: where each visible row's separator lies (its bottom, in the view), and their colour.
    std::vector<double> separators;
    ui::Color separatorColor;

    static ScrollDrawing of(const ui::ScrollView& scroll);
    void digestDrawn(Digest& digest) const;
    // Under the subviews: a table's separators.
    void paint(const graphene_rect_t& rect, GtkSnapshot* snapshot) const;
    // Over the subviews: the scroll bars.
    void paintOver(const graphene_rect_t& rect, GtkSnapshot* snapshot) const;
};

}  // namespace plat::display
