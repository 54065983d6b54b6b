/*
 * Copies what a field's size and look depend on into a plain struct, so that measuring, digesting
 * and painting work from that snapshot without going back to the field. measure and digestMeasured
 * must read the same members, or a size stored under a digest could go stale.
 */
#include "platform/display/TextFieldDrawing.h"

#include <cmath>

#include "platform/display/Pen.h"
#include "platform/display/TextStyle.h"
#include "platform/layout/DisplayMetrics.h"

namespace plat::display {

TextFieldDrawing TextFieldDrawing::of(const ui::TextField& field) {
    TextFieldDrawing drawing;
    drawing.placeholder = field.placeholder().value_or("");
    drawing.font = field.font().value_or(layout::metrics::systemFont());
    drawing.roundedBorder = field.borderStyle() == ui::TextBorderStyle::roundedRect;
    drawing.outlined = drawing.roundedBorder && !field.layer().borderColor;
    drawing.enabled = field.isEnabled();
    drawing.trailingInset = field.trailingTextInset();
    return drawing;
}

double TextFieldDrawing::inset() const { return roundedBorder ? layout::metrics::kTextFieldInset : 0; }

// Any new input used here also belongs in digestMeasured. An empty placeholder is measured as one
// space, so the height still comes from a line in the field's font.
ui::Size TextFieldDrawing::measure(GtkWidget* host) const {
    TextLayoutStyle style;
    style.font = font;
    PangoLayout* layout = makeLayout(host, placeholder.empty() ? std::string(" ") : placeholder, style);
    const ui::Size size = layoutSize(layout);
    g_object_unref(layout);
    // Rounded up so the text never gets less than it measured: with an inset of 7, text 50.2 wide
    // gives 64.2, hence 65.
    return {std::ceil(size.width + 2 * inset()),
            std::ceil(size.height + (roundedBorder ? layout::metrics::kTextFieldExtraHeight : 0))};
}

void TextFieldDrawing::digestMeasured(Digest& digest) const {
    digest.text(placeholder);
    digest.text(font.name);
    digest.value(font.pointSize);
    digest.value(roundedBorder);
}

// Starts from the measured members, so whatever changes the size changes this digest too.
void TextFieldDrawing::digestDrawn(Digest& digest) const {
    digestMeasured(digest);
    digest.value(outlined);
    digest.value(enabled);
    digest.value(trailingInset);
}

void TextFieldDrawing::paint(const graphene_rect_t& rect, GtkSnapshot* snapshot) const {
    if (!outlined) return;
    const GskRoundedRect shape = rounded(rect, layout::metrics::kTextFieldCornerRadius, ui::kAllCorners);
    const float widths[4] = {1, 1, 1, 1};
    const GdkRGBA c = toRgba(layout::metrics::kSeparatorColor);
    const GdkRGBA colors[4] = {c, c, c, c};
    gtk_snapshot_append_border(snapshot, &shape, widths, colors);
}

}  // namespace plat::display
