#pragma once
// What a label draws, described once (internal to platform/display): its text, the text's style
// (font, alignment, line-break mode, line count), colour, and whether its frame clips the text.
// The painter draws a label from it, the solver measures a label from it and keys its measured
// size by it, and the redraw signature folds it in, so that what is drawn, what is measured and
// what is checked for a change cannot disagree: a property read here is read by all of them.
// Main thread only (reads views).

#include <string>

#include "platform/display/Digest.h"
#include "platform/display/Display.h"
#include "platform/display/TextStyle.h"
#include "platform/ui/Color.h"
#include "platform/ui/Label.h"

namespace plat::display {

class Pen;

struct LabelDrawing {
    std::string text;  // empty: nothing is drawn and the label measures 0×0
    TextLayoutStyle style;  // its width unset: see measuredStyle and drawnStyle
    ui::Color color;
    bool clips = false;
    double frameWidth = 0;

    static LabelDrawing of(const ui::Label& label);

    // A label of several lines (or of no limit) wraps within its frame's width.
    bool wraps() const { return style.lines != 1; }
    // Measured within the frame's width when it wraps and has one, else as one unbounded line.
    TextLayoutStyle measuredStyle() const;
    // Drawn within `width` (a line too long for it is cut as the line-break mode says).
    TextLayoutStyle drawnStyle(double width) const;

    // Its intrinsic size: 0×0 without text; a wrapping label within its frame's width.
    ui::Size measure(GtkWidget* host) const;
    // The text as drawn in a frame of `size` (in `widget`'s Pango context).
    DrawnText drawnIn(GtkWidget* widget, ui::Size size) const;

    // Everything the measured size depends on.
    void digestMeasured(Digest& digest) const;
    // Everything drawing reads, but the frame (the signature folds in every view's frame).
    void digestDrawn(Digest& digest) const;
    // The text in `rect` (nothing without text).
    void paint(Pen& pen, const graphene_rect_t& rect, GtkSnapshot* snapshot) const;
};

}  // namespace plat::display
