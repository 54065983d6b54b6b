/*
 * Copies an image view's image, mode and tint once, so that the digest and the painting work from
 * the same three values without reading the view again.
 */
#include "platform/display/ImageDrawing.h"

#include "platform/display/Pen.h"
#include "platform/layout/DisplayMetrics.h"

namespace plat::display {

ImageDrawing ImageDrawing::of(const ui::ImageView& view) {
    ImageDrawing drawing;
    drawing.image = view.image();
    drawing.mode = view.contentMode();
    // For any other rendering mode the tint stays empty, so changing the view's tint leaves its
    // digest as it was.
    if (drawing.image && drawing.image->renderingMode() == ui::RenderingMode::alwaysTemplate)
        drawing.tint = view.tintColor().value_or(layout::metrics::kSystemTint);
    return drawing;
}

void ImageDrawing::digestDrawn(Digest& digest) const {
    digest.value(image.get());
    digest.value(mode);
    digest.color(tint);
}

void ImageDrawing::paint(Pen& pen, const graphene_rect_t& rect, GtkSnapshot* snapshot) const {
    if (image) pen.image(*image, rect, mode, tint, snapshot);
}

}  // namespace plat::display
