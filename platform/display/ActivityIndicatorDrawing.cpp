/*
 * Copies the spinner's state into a value that both the digest and the painter read, so a change
 * of either field changes the digest as well as the picture.
 */
#include "platform/display/ActivityIndicatorDrawing.h"

#include <algorithm>
#include <cmath>

#include "platform/display/Pen.h"
#include "platform/display/TextStyle.h"

namespace plat::display {

ActivityIndicatorDrawing ActivityIndicatorDrawing::of(const ui::ActivityIndicator& spinner) {
    return {spinner.isAnimating(), spinner.color().value_or(ui::Color::white(0.45))};
}

void ActivityIndicatorDrawing::digestDrawn(Digest& digest) const {
    digest.value(animating);
    digest.value(color);
}

void ActivityIndicatorDrawing::paint(const graphene_rect_t& rect, GtkSnapshot* snapshot) const {
    if (!animating) return;
    const double cx = rect.origin.x + rect.size.width / 2.0, cy = rect.origin.y + rect.size.height / 2.0;
    // A 20 by 30 rect gives r = 10: dots 3 wide, centred 6 from the middle. The lower bound of 4
    // keeps the dots from vanishing in a tiny rect.
    const double r = std::max(4.0, std::min<double>(rect.size.width, rect.size.height) / 2.0);
    for (int i = 0; i < 8; ++i) {
        const double angle = i * M_PI / 4;
        const double x = cx + std::cos(angle) * r * 0.6, y = cy + std::sin(angle) * r * 0.6;
        const graphene_rect_t dot = rectAt({x - r * 0.15, y - r * 0.15}, {r * 0.3, r * 0.3});
        const GskRoundedRect shape = rounded(dot, r * 0.15, ui::kAllCorners);
        // The factor climbs from 0.25 at i = 0 to 1 at i = 7.
        const GdkRGBA c = toRgba(color, 0.25 + 0.75 * i / 7.0);
        gtk_snapshot_push_rounded_clip(snapshot, &shape);
        gtk_snapshot_append_color(snapshot, &c, &dot);
        gtk_snapshot_pop(snapshot);
    }
}

}  // namespace plat::display
