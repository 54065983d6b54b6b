#pragma once
// What a view kind's drawing draws with (internal to platform/display): text laid out in the
// canvas's Pango context, images from their files (textures cached by file), and the toolkit widget
// a text field or a native view brings, drawn in its view's place. Rectangles are in window
// coordinates. Main thread only; owned by the painter.

#include <gtk/gtk.h>

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/display/TextStyle.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"

namespace plat::display {

// A rectangle at `origin` of `size`, clamped to what the toolkit draws (no NaN, no negative size).
graphene_rect_t rectAt(ui::Point origin, ui::Size size);
// `rect` with the `corners` (ui::k…Corner mask) rounded by `radius` (at most half its shorter side).
GskRoundedRect rounded(const graphene_rect_t& rect, double radius, unsigned corners);

class Pen {
public:
    // `widget`: the canvas (Pango context and theme); `snapshotChild` draws the toolkit widget of a
    // text field or of a view that brings one.
    Pen(GtkWidget* widget, std::function<void(ui::View&, GtkSnapshot*)> snapshotChild);
    ~Pen();
    Pen(const Pen&) = delete;
    Pen& operator=(const Pen&) = delete;

    // `text` in `rect`'s vertical middle, as a label is drawn. A line taller than a rect that does
    // not clip spills above and below it whole; sideways the rect always bounds it.
    void text(const std::string& text, const graphene_rect_t& rect, const TextLayoutStyle& style, const GdkRGBA& color,
              bool clipToRect, GtkSnapshot* snapshot);
    // `image` fitted into `rect` as `mode` says; a template image in `tint`.
    void image(const ui::Image& image, const graphene_rect_t& rect, ui::ContentMode mode,
               const std::optional<ui::Color>& tint, GtkSnapshot* snapshot);
    // Where `image` shows when fitted into `rect` as `mode` says, before `rect` clips it (nothing
    // when it has no texture or `rect` is empty).
    std::optional<graphene_rect_t> imageRect(const ui::Image& image, const graphene_rect_t& rect, ui::ContentMode mode);
    // The toolkit widget of `view` (a text field's, a web view's), drawn in its place.
    void child(ui::View& view, GtkSnapshot* snapshot);
    // The texture of an image (cached by file; null when it has no file or cannot be read).
    GdkTexture* texture(const ui::Image& image);

private:
    GtkWidget* widget_;
    std::function<void(ui::View&, GtkSnapshot*)> snapshotChild_;
    std::map<std::string, GdkTexture*> textures_;
};

}  // namespace plat::display
