/*
 * Reduces a switch to its state and track colour, then draws it from those two values alone. `of`
 * settles the colour when the switch is read, so `paint` and the digest do not need the control
 * again.
 */
#include "platform/display/SwitchDrawing.h"

#include "platform/display/Pen.h"
#include "platform/display/TextStyle.h"
#include "platform/layout/DisplayMetrics.h"

namespace plat::display {

SwitchDrawing SwitchDrawing::of(const ui::Switch& control) {
    SwitchDrawing drawing;
    drawing.on = control.isOn();
    drawing.track =
        drawing.on ? control.onTintColor().value_or(ui::Color::rgb(0.2, 0.78, 0.35)) : ui::Color::white(0.9);
    return drawing;
}

// `on` goes in beside the colour because it also places the knob: a tint equal to the off grey
// would otherwise hide a change.
void SwitchDrawing::digestDrawn(Digest& digest) const {
    digest.value(on);
    digest.value(track);
}

void SwitchDrawing::paint(const graphene_rect_t& rect, GtkSnapshot* snapshot) const {
    using namespace layout::metrics;
    // Only the origin of `rect` is used; a larger or smaller rectangle does not stretch the pill.
    const graphene_rect_t pill = rectAt({rect.origin.x, rect.origin.y}, kSwitchSize);
    const GskRoundedRect shape = rounded(pill, kSwitchSize.height / 2, ui::kAllCorners);
    const GdkRGBA trackColor = toRgba(track);
    gtk_snapshot_push_rounded_clip(snapshot, &shape);
    gtk_snapshot_append_color(snapshot, &trackColor, &pill);
    gtk_snapshot_pop(snapshot);
    // Were the pill 50 wide with an inset of 2 and a knob of 26, the knob would start at 22 when
    // on and at 2 when off.
    const double knobX =
        pill.origin.x + (on ? kSwitchSize.width - kSwitchKnobInset - kSwitchKnobDiameter : kSwitchKnobInset);
    const graphene_rect_t knob =
        rectAt({knobX, pill.origin.y + kSwitchKnobInset}, {kSwitchKnobDiameter, kSwitchKnobDiameter});
    const GskRoundedRect round = rounded(knob, kSwitchKnobDiameter / 2, ui::kAllCorners);
    const GdkRGBA shadow = toRgba(ui::Color::black(), 0.2);
    // Drawn after the pill's clip is popped, so the shadow is not cut at its edge, and before the
    // knob, which lies on top.
    gtk_snapshot_append_outset_shadow(snapshot, &round, &shadow, 0, 1, 0, 2);
    const GdkRGBA white = toRgba(ui::Color::white());
    gtk_snapshot_push_rounded_clip(snapshot, &round);
    gtk_snapshot_append_color(snapshot, &white, &knob);
    gtk_snapshot_pop(snapshot);
}

}  // namespace plat::display
