#pragma once
// What a toolbar draws, described once (internal to platform/display): the bar's colour (by its bar
// style, unless it has a background of its own), a thin separator line along its top, and each
// titled item's title centred in the item's slot, in the tint (dimmed when the item is disabled).
// The painter draws it from this and the redraw signature folds it in. Main thread only.

#include <gtk/gtk.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/display/Digest.h"
#include "platform/ui/Color.h"
#include "platform/ui/Toolbar.h"

namespace plat::display {

class Pen;

struct ToolbarDrawing {
    struct Item {
        std::string title;
        ui::Rect slot;  // in the bar
        bool enabled = true;
    };
    std::optional<ui::Color> bar;  // none: the view's own background shows
    ui::Color tint;
    std::vector<Item> items;

    static ToolbarDrawing of(const ui::Toolbar& toolbar);
    void digestDrawn(Digest& digest) const;
    void paint(Pen& pen, const graphene_rect_t& rect, GtkSnapshot* snapshot) const;
};

}  // namespace plat::display
