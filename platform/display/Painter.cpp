/*
 * Walks a view tree either to draw it into a snapshot or to fold what drawing depends on into one
 * number. Both walks look up the view's kind with `describe` for the part that differs between
 * kinds. Drawing goes back to front: shadow, fill, border, the kind's own content, subviews, then
 * what the kind paints over them. A property newly read by `paintView` must be folded in by
 * `hashView` as well, or changing it leaves the signature as it was. The focus ring is computed
 * and painted apart from the walk.
 */
#include "platform/display/Painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/display/Digest.h"
#include "platform/display/Pen.h"
#include "platform/display/TextStyle.h"
#include "platform/display/ViewKindDescription.h"
#include "platform/display/ViewShown.h"
#include "platform/layout/DisplayMetrics.h"
#include "platform/layout/ViewKind.h"
#include "platform/ui/ImageView.h"

namespace plat::display {

namespace {

// Everything the painter reads, folded into one number.
void hashView(ui::View& view, Digest& hash) {
    hash.value(&view);
    hash.value(view.frame());
    // Only the origin of the bounds is needed: it shifts the subviews, while the drawn size comes
    // from the frame.
    hash.value(view.bounds().origin);
    hash.value(view.isHidden());
    hash.value(view.alpha());
    hash.color(view.ui::View::backgroundColor());
    hash.color(view.tintColor());
    hash.value(view.clipsToBounds());
    const ui::Layer& layer = view.layer();
    hash.value(layer.cornerRadius);
    hash.color(layer.borderColor);
    hash.value(layer.borderWidth);
    hash.value(layer.shadowColor);
    hash.value(layer.shadowOpacity);
    hash.value(layer.shadowOffset);
    hash.value(layer.shadowRadius);
    hash.value(layer.maskedCorners);
    describe(layout::kindOf(view)).digestDrawn(view, hash);
    // Goes into hidden views too, so a change inside one alters the signature although nothing of
    // it is drawn.
    for (auto& sub : view.subviews()) hashView(*sub, hash);
}

}  // namespace

Painter::Painter(GtkWidget* widget, std::function<void(ui::View&, GtkSnapshot*)> snapshotChild)
    : pen_(widget, std::move(snapshotChild)) {}

uint64_t Painter::signature(ui::View& root) {
    Digest hash;
    hashView(root, hash);
    return hash.h;
}

void Painter::paint(ui::View& root, ui::Point origin, GtkSnapshot* snapshot) {
    // `paintView` adds the frame's origin back, so the root lands on `origin` wherever its frame
    // lies: for origin (10, 20) and a frame at (0, 300) it is given (10, -280) and draws at (10,
    // 20).
    paintView(root, {origin.x - root.frame().origin.x, origin.y - root.frame().origin.y}, snapshot);
}

// `origin`: where the superview's bounds origin lies in window coordinates.
void Painter::paintView(ui::View& view, ui::Point origin, GtkSnapshot* snapshot) {
    // Leaves before anything is pushed on the snapshot, and takes the whole subtree with it. Past
    // this point each push needs its pop.
    if (!showsItself(view)) return;
    const ViewKindDescription& kind = describe(layout::kindOf(view));
    const ui::Rect frame = view.frame();
    const ui::Point at{origin.x + frame.origin.x, origin.y + frame.origin.y};
    const graphene_rect_t rect = rectAt(at, frame.size);
    const ui::Layer& layer = view.layer();
    const bool faded = view.alpha() < 1;
    // The view and its subviews are faded as one group, so overlapping subviews don't show through
    // each other; a view at 0.5 inside another at 0.5 ends at 0.25.
    if (faded) gtk_snapshot_push_opacity(snapshot, std::clamp(view.alpha(), 0.0, 1.0));

    const GskRoundedRect outline = rounded(rect, layer.cornerRadius, layer.maskedCorners);
    // The finite check matters because `std::clamp` would let a NaN radius through. The blur is
    // twice the radius: 4 gives 8, and anything from 100 up gives 200.
    if (layer.shadowOpacity > 0 && std::isfinite(layer.shadowRadius)) {
        const GdkRGBA shadow = toRgba(layer.shadowColor, layer.shadowOpacity);
        gtk_snapshot_append_outset_shadow(snapshot, &outline, &shadow, static_cast<float>(layer.shadowOffset.width),
                                          static_cast<float>(layer.shadowOffset.height), 0,
                                          static_cast<float>(std::clamp(layer.shadowRadius * 2, 0.0, 200.0)));
    }
    // The colour the view itself is filled with: a subclass may give its colour property another
    // meaning (the drop-down list's names its table's colour, not the window-wide view's).
    if (auto background = view.ui::View::backgroundColor(); background && background->a > 0) {
        const GdkRGBA color = toRgba(*background);
        if (layer.cornerRadius > 0) {
            gtk_snapshot_push_rounded_clip(snapshot, &outline);
            gtk_snapshot_append_color(snapshot, &color, &rect);
            gtk_snapshot_pop(snapshot);
        } else {
            gtk_snapshot_append_color(snapshot, &color, &rect);
        }
    }
    if (layer.borderWidth > 0 && layer.borderColor && std::isfinite(layer.borderWidth)) {
        const float w = static_cast<float>(std::min(layer.borderWidth, 100.0));
        const float widths[4] = {w, w, w, w};
        const GdkRGBA c = toRgba(*layer.borderColor);
        const GdkRGBA colors[4] = {c, c, c, c};
        gtk_snapshot_append_border(snapshot, &outline, widths, colors);
    }

    // Runs before the clip below is pushed, so that clip holds back only the subviews and
    // `paintOver`; a kind whose own content must be cut does it itself.
    kind.paint(view, rect, pen_, snapshot);

    if (!view.subviews().empty()) {
        const bool clip = view.clipsToBounds() || kind.clipsSubviews;
        if (clip) {
            if (layer.cornerRadius > 0)
                gtk_snapshot_push_rounded_clip(snapshot, &outline);
            else
                gtk_snapshot_push_clip(snapshot, &rect);
        }
        // Scrolling happens here: with the view at y 100 and its bounds origin at y 50, a subview
        // whose frame is at y 60 is drawn at 110.
        const ui::Point inner{at.x - view.bounds().origin.x, at.y - view.bounds().origin.y};
        // Loops over a copy that holds references, so a subview list changed during drawing cannot
        // invalidate the iteration.
        for (auto& sub : std::vector<Ref<ui::View>>(view.subviews())) paintView(*sub, inner, snapshot);
        if (kind.paintOver) kind.paintOver(view, rect, snapshot);
        if (clip) gtk_snapshot_pop(snapshot);
    }
    if (faded) gtk_snapshot_pop(snapshot);
}

FocusRing Painter::focusRing(const ui::View& view, const ui::Rect& rect) {
    // Two points clear of the view, three wide, in the system's tint: seen on white, on grey and on
    // a coloured button alike.
    constexpr double kGap = 2, kWidth = 3;
    ui::Rect drawn = rect;
    double corner = view.layer().cornerRadius;
    if (auto* image = layout::viewAs<ui::ImageView>(&view); image && image->image()) {
        const graphene_rect_t frame = rectAt(rect.origin, rect.size);
        // The ring follows the picture, not the view's frame, which may leave empty bands around
        // it. The part outside the frame is cut off, and without an image rectangle or an overlap
        // the view's own rectangle and corner stay.
        if (auto shown = pen_.imageRect(*image->image(), frame, image->contentMode())) {
            graphene_rect_t clipped;
            if (graphene_rect_intersection(&*shown, &frame, &clipped)) {
                drawn = ui::Rect(clipped.origin.x, clipped.origin.y, clipped.size.width, clipped.size.height);
                corner = 0;
            }
        }
    }
    constexpr double kOut = kGap + kWidth;
    // For a view at (10, 10) of 100×40 with corner 8, the outer edge is (5, 5) of 110×50 with
    // radius 13. The border is drawn inward from that edge, so 3 of the 5 points are ring and 2
    // stay clear. A square corner gets radius 3.
    return {ui::Rect(drawn.minX() - kOut, drawn.minY() - kOut, drawn.width() + 2 * kOut, drawn.height() + 2 * kOut),
            kWidth, corner > 0 ? corner + kOut : kWidth};
}

void Painter::paintFocusRing(const FocusRing& ring, GtkSnapshot* snapshot) {
    const GskRoundedRect shape = rounded(rectAt(ring.outer.origin, ring.outer.size), ring.radius, ui::kAllCorners);
    const float w = float(ring.width);
    const float widths[4] = {w, w, w, w};
    const GdkRGBA c = toRgba(layout::metrics::kSystemTint);
    const GdkRGBA colors[4] = {c, c, c, c};
    gtk_snapshot_append_border(snapshot, &shape, widths, colors);
}

}  // namespace plat::display
