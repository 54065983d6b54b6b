#pragma once
// Draws a platform view tree into a GtkSnapshot (internal to platform/display). Every view is drawn
// from its own properties in window coordinates (frames summed down the tree, minus scroll
// offsets): shadow, background and corners, border, then the kind's content (label text, image,
// button title and image, switch, activity indicator, toolbar items, table separators; a line of
// text taller than its frame is drawn whole unless the view clips), then the subviews (clipped
// when the view clips, as a scroll view always does), back to front; over a scroll view whose
// content is larger than it, thin overlay bars at its right and bottom edges. Hidden views and views with alpha below 0.01 are skipped with their subtrees; alpha below 1 is applied to the subtree. Text fields, and
// views that bring a widget of their own (a web view's page), are drawn by their toolkit widget,
// which the painter asks the caller to snapshot in place.
// `signature` hashes everything drawing reads, so a caller redraws only when it changed.
// Main thread only.

#include <gtk/gtk.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "platform/display/TextStyle.h"
#include "platform/ui/View.h"

namespace plat::ui {
class TextField;
class Image;
}  // namespace plat::ui

namespace plat::display {

class Painter {
public:
    // `widget`: the canvas (Pango context and theme); `snapshotChild` draws the toolkit widget of a
    // text field or of a view that brings one.
    Painter(GtkWidget* widget, std::function<void(ui::View&, GtkSnapshot*)> snapshotChild);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Draws `root` whose top-left lies at `origin` (window coordinates).
    void paint(ui::View& root, ui::Point origin, GtkSnapshot* snapshot);
    static uint64_t signature(ui::View& root);
    // The keyboard focus ring around `view` placed at `rect` (window coordinates), following its corners.
    void paintFocusRing(const ui::Rect& rect, const ui::View& view, GtkSnapshot* snapshot);

    // The texture of an image (cached by file; null when it has no file or cannot be read).
    GdkTexture* texture(const ui::Image& image);

private:
    void paintView(ui::View& view, ui::Point origin, GtkSnapshot* snapshot);
    void paintContent(ui::View& view, const graphene_rect_t& rect, GtkSnapshot* snapshot);
    void paintText(const std::string& text, const graphene_rect_t& rect, const TextLayoutStyle& style,
                   const GdkRGBA& color, bool clipToFrame, GtkSnapshot* snapshot);
    void paintImage(const ui::Image& image, const graphene_rect_t& rect, ui::ContentMode mode,
                    const std::optional<ui::Color>& tint, GtkSnapshot* snapshot);

    GtkWidget* widget_;
    std::function<void(ui::View&, GtkSnapshot*)> snapshotField_;
    std::map<std::string, GdkTexture*> textures_;
};

}  // namespace plat::display
