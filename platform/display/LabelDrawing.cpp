/*
 * Copies a label's properties into a plain value in `of`, then answers from that copy without
 * reading the label again. `measure` lays the text out under `measuredStyle`, `drawnIn` and
 * `paint` under `drawnStyle`; the two styles differ only in the width they put on the shared
 * `style`. `digestMeasured` and `digestDrawn` mirror these two paths, so a property newly read by
 * measuring or painting has to join the matching digest too.
 */
#include "platform/display/LabelDrawing.h"

#include <cmath>

#include "platform/display/Pen.h"

namespace plat::display {

namespace {

constexpr ui::Color kDefaultText{0, 0, 0, 1};

}  // namespace

LabelDrawing LabelDrawing::of(const ui::Label& label) {
    LabelDrawing drawing;
    drawing.text = label.text().value_or("");
    drawing.style = labelStyle(label, -1);
    drawing.color = label.textColor().value_or(kDefaultText);
    drawing.clips = label.clipsToBounds();
    drawing.frameWidth = label.frame().size.width;
    return drawing;
}

TextLayoutStyle LabelDrawing::measuredStyle() const {
    TextLayoutStyle measured = style;
    // A label of unlimited lines in a frame 120 wide measures at 120; one limited to a single
    // line, or whose frame has no width yet, measures at -1.
    measured.width = wraps() && frameWidth > 0 ? frameWidth : -1;
    return measured;
}

TextLayoutStyle LabelDrawing::drawnStyle(double width) const {
    TextLayoutStyle drawn = style;
    drawn.width = width;
    return drawn;
}

ui::Size LabelDrawing::measure(GtkWidget* host) const {
    if (text.empty()) return {0, 0};
    PangoLayout* layout = makeLayout(host, text, measuredStyle());
    const ui::Size size = layoutSize(layout);
    g_object_unref(layout);
    // Rounded up, so a text laid out 40.2 wide asks for 41 and still fits a frame of that size.
    return {std::ceil(size.width), std::ceil(size.height)};
}

DrawnText LabelDrawing::drawnIn(GtkWidget* widget, ui::Size size) const {
    DrawnText drawn;
    if (text.empty()) return drawn;
    PangoLayout* layout = makeLayout(widget, text, drawnStyle(size.width));
    const char* laid = pango_layout_get_text(layout);  // the text made valid UTF-8
    PangoLayoutIter* runs = pango_layout_get_iter(layout);
    do {
        PangoLayoutRun* run = pango_layout_iter_get_run_readonly(runs);
        // Wrapped lines get a line break here as well as those the text itself breaks. `continue`
        // still evaluates the loop's condition, which moves the iterator on.
        if (!run) {  // the end of a line
            if (!pango_layout_iter_at_last_line(runs)) drawn.shown += '\n';
            continue;
        }
        // An ellipsis run's offset and length refer to the text it stands for, so appending those
        // bytes would report words that are not drawn.
        if (run->item->analysis.flags & PANGO_ANALYSIS_FLAG_IS_ELLIPSIS)
            drawn.shown += "…";
        else
            drawn.shown.append(laid + run->item->offset, size_t(run->item->length));
    } while (pango_layout_iter_next_run(runs));
    pango_layout_iter_free(runs);
    const ui::Size laidOut = layoutSize(layout);
    // Half a point of rounding either way.
    drawn.whole = !pango_layout_is_ellipsized(layout) && laidOut.width <= size.width + 0.5 &&
                  (!clips || laidOut.height <= size.height + 0.5);
    g_object_unref(layout);
    return drawn;
}

void LabelDrawing::digestMeasured(Digest& digest) const {
    digest.text(text);
    digestStyle(digest, measuredStyle());
}

void LabelDrawing::digestDrawn(Digest& digest) const {
    digest.text(text);
    digestStyle(digest, style);
    digest.value(color);
    digest.value(clips);
}

void LabelDrawing::paint(Pen& pen, const graphene_rect_t& rect, GtkSnapshot* snapshot) const {
    if (!text.empty()) pen.text(text, rect, drawnStyle(rect.size.width), toRgba(color), clips, snapshot);
}

}  // namespace plat::display
