/*
 * Reads a button once into a plain value, then measures, digests and paints from that value
 * without going back to the button. The measured digest is a subset of the drawn one, so a change
 * of colour alone alters the drawn digest and leaves the measured one as it was. Title and image
 * are each optional, and both measuring and painting handle either one being absent.
 */
#include "platform/display/ButtonDrawing.h"

#include <algorithm>
#include <cmath>

#include "platform/display/Pen.h"
#include "platform/layout/DisplayMetrics.h"

namespace plat::display {

ButtonDrawing ButtonDrawing::of(const ui::Button& button) {
    auto& mutableButton = const_cast<ui::Button&>(button);
    ButtonDrawing drawing;
    drawing.title = button.currentTitle().value_or("");
    drawing.style = labelStyle(mutableButton.titleLabel(), -1);
    drawing.image = button.currentImage();
    const auto explicitColor = button.titleColor(button.state());
    // A colour set for the current state wins. Without one, a system button takes its tint, or the
    // system tint if it has none, and other types use white.
    drawing.color = explicitColor.value_or(button.buttonType() == ui::ButtonType::system
                                               ? button.tintColor().value_or(layout::metrics::kSystemTint)
                                               : ui::Color::white());
    // A disabled button is dimmed to 0.5 only when no explicit colour was found for its state;
    // with one, the highlight test alone decides.
    drawing.alpha = !button.isEnabled() && !explicitColor ? 0.5 : (button.isHighlighted() ? 0.7 : 1);
    if (drawing.image && drawing.image->renderingMode() == ui::RenderingMode::alwaysTemplate)
        drawing.imageTint = button.tintColor();
    drawing.clips = button.clipsToBounds();
    return drawing;
}

ui::Size ButtonDrawing::measure(GtkWidget* host) const {
    ui::Size size{0, 0};
    if (!title.empty()) {
        PangoLayout* layout = makeLayout(host, title, style);
        size = layoutSize(layout);
        g_object_unref(layout);
    }
    if (image) {
        // The width on the right is still the title's: a title 50 wide and an image 20 wide give
        // 70 plus the gap, an image alone gives 20.
        size.width += image->size().width + (size.width > 0 ? layout::metrics::kButtonImageTitleGap : 0);
        size.height = std::max(size.height, image->size().height);
    }
    return {std::ceil(size.width), std::ceil(size.height)};
}

void ButtonDrawing::digestMeasured(Digest& digest) const {
    digest.text(title);
    digestStyle(digest, style);
    digest.value(image != nullptr);
    if (image) digest.value(image->size());
}

void ButtonDrawing::digestDrawn(Digest& digest) const {
    digestMeasured(digest);
    // Identity, not content: swapping in another image of equal size changes this digest but not
    // the measured one.
    digest.value(image.get());
    digest.value(color);
    digest.value(alpha);
    digest.color(imageTint);
    digest.value(clips);
}

void ButtonDrawing::paint(Pen& pen, const graphene_rect_t& rect, GtkSnapshot* snapshot) const {
    graphene_rect_t textRect = rect;
    // An image without a texture is skipped, and the title then gets the whole rect.
    if (image && pen.texture(*image)) {
        const ui::Size size = image->size();
        const double w = std::min<double>(size.width, rect.size.width),
                     h = std::min<double>(size.height, rect.size.height);
        const bool alone = title.empty();
        const double x =
            alone ? rect.origin.x + (rect.size.width - w) / 2 : rect.origin.x + layout::metrics::kButtonImageInset;
        const graphene_rect_t imageRect = rectAt({x, rect.origin.y + (rect.size.height - h) / 2}, {w, h});
        pen.image(*image, imageRect, ui::ContentMode::scaleAspectFit, imageTint, snapshot);
        if (!alone) {
            const auto taken = static_cast<float>(w + layout::metrics::kButtonImageTitleGap);
            textRect.origin.x += taken;
            textRect.size.width = std::max(0.0f, textRect.size.width - taken);
        }
    }
    if (title.empty()) return;
    TextLayoutStyle drawn = style;
    drawn.width = textRect.size.width;
    // Changed on the copy only, so the style that was measured and digested stays as it is.
    if (drawn.alignment == ui::TextAlignment::natural) drawn.alignment = ui::TextAlignment::center;
    pen.text(title, textRect, drawn, toRgba(color, alpha), clips, snapshot);
}

}  // namespace plat::display
