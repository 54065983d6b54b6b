#pragma once
// What an image view draws, described once (internal to platform/display): its image fitted as its
// content mode says, a template image in the view's tint (the system tint by default). The painter
// draws it from this and the redraw signature folds it in. Main thread only (reads views).

#include <gtk/gtk.h>

#include <optional>

#include "platform/display/Digest.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"

namespace plat::display {

class Pen;

struct ImageDrawing {
    Ref<ui::Image> image;  // null: nothing is drawn
    ui::ContentMode mode = ui::ContentMode::scaleToFill;
    std::optional<ui::Color> tint;

    static ImageDrawing of(const ui::ImageView& view);
    void digestDrawn(Digest& digest) const;
    void paint(Pen& pen, const graphene_rect_t& rect, GtkSnapshot* snapshot) const;
};

}  // namespace plat::display
