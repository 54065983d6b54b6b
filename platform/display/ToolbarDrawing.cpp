/*
 * Reduces a toolbar to a plain value and then works from that value alone: `of` reads the toolbar
 * and its items, while `digestDrawn` and `paint` read only the result. A toolbar property that
 * `paint` comes to use has to be folded into `digestDrawn` too, or a change to it would leave the
 * digest as it was.
 */
#include "platform/display/ToolbarDrawing.h"

#include "platform/display/Pen.h"
#include "platform/layout/DisplayMetrics.h"
#include "platform/ui/BarButtonItem.h"

namespace plat::display {

ToolbarDrawing ToolbarDrawing::of(const ui::Toolbar& toolbar) {
    ToolbarDrawing drawing;
    if (!toolbar.backgroundColor())
        drawing.bar = toolbar.barStyle() == ui::BarStyle::black ? ui::Color::white(0.1) : ui::Color::white(0.97);
    drawing.tint = toolbar.tintColor().value_or(layout::metrics::kSystemTint);
    for (const auto& item : toolbar.items()) {
        const ui::View* slot = item->view();
        // Without a view an item has no slot to place a title in; the items kept stay in toolbar
        // order.
        if (item->isFlexibleSpace() || !slot) continue;
        drawing.items.push_back({item->title(), slot->frame(), item->isEnabled()});
    }
    return drawing;
}

void ToolbarDrawing::digestDrawn(Digest& digest) const {
    digest.color(bar);
    digest.value(tint);
    digest.value(items.size());
    for (const Item& item : items) {
        digest.text(item.title);
        digest.value(item.slot);
        digest.value(item.enabled);
    }
}

void ToolbarDrawing::paint(Pen& pen, const graphene_rect_t& rect, GtkSnapshot* snapshot) const {
    if (bar) {
        const GdkRGBA color = toRgba(*bar);
        gtk_snapshot_append_color(snapshot, &color, &rect);
    }
    const GdkRGBA line = toRgba(layout::metrics::kSeparatorColor);
    const graphene_rect_t top = rectAt({rect.origin.x, rect.origin.y}, {rect.size.width, 0.5});
    gtk_snapshot_append_color(snapshot, &line, &top);
    for (const Item& item : items) {
        // Slots are relative to the bar: with `rect` at (0, 600), a slot at (16, 4) is drawn at
        // (16, 604).
        const graphene_rect_t itemRect =
            rectAt({rect.origin.x + item.slot.origin.x, rect.origin.y + item.slot.origin.y}, item.slot.size);
        TextLayoutStyle style;
        style.font = layout::metrics::systemFont();
        style.alignment = ui::TextAlignment::center;
        style.width = itemRect.size.width;
        pen.text(item.title, itemRect, style, toRgba(tint, item.enabled ? 1 : 0.4), true, snapshot);
    }
}

}  // namespace plat::display
