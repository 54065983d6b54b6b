#pragma once
// What a button draws, described once (internal to platform/display): its current title in its
// title label's style, its current image, and the colours they are drawn in. The solver measures a
// button from it and keys the measured size by it, the painter draws a button from it, and the
// redraw signature folds it in (as LabelDrawing does for labels), so that they cannot disagree.
// Main thread only (reads views).

#include <gtk/gtk.h>

#include <optional>
#include <string>

#include "platform/display/Digest.h"
#include "platform/display/TextStyle.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"

namespace plat::display {

class Pen;

struct ButtonDrawing {
    // What the measured size depends on.
    std::string title;  // empty: no title is drawn
    TextLayoutStyle style;  // the title label's, its width unset
    Ref<ui::Image> image;  // null: none
    // What drawing reads besides.
    ui::Color color;  // the title's
    double alpha = 1;  // the title's (dimmed when disabled or highlighted)
    std::optional<ui::Color> imageTint;  // a template image's colour
    bool clips = false;

    static ButtonDrawing of(const ui::Button& button);

    // The title beside the image (the gap between them only when both show).
    ui::Size measure(GtkWidget* host) const;
    // Everything the measured size depends on.
    void digestMeasured(Digest& digest) const;
    // Everything drawing reads, but the frame (the signature folds in every view's frame).
    void digestDrawn(Digest& digest) const;
    // The image (at the leading edge beside a title, else centred) and the title after it.
    void paint(Pen& pen, const graphene_rect_t& rect, GtkSnapshot* snapshot) const;
};

}  // namespace plat::display
