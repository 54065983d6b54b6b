#pragma once
// Draws a platform view tree into a GtkSnapshot (internal to platform/display). Every view is drawn
// from its own properties in window coordinates (frames summed down the tree, minus scroll
// offsets): shadow, background and corners, border, then its kind's content as the kind's
// description draws it (ViewKindDescription: label text, image, button title and image, switch,
// activity indicator, toolbar items, table separators, a text field's or a web view's toolkit
// widget, which the painter asks the caller to snapshot in place), then the subviews (clipped when
// the view clips, as a scroll view always does), back to front, then what the kind draws over them
// (a scroll view's bars). Views not shown (ViewShown) are skipped with their subtrees; alpha below 1
// is applied to the subtree.
// `signature` folds in everything drawing reads (each view's frame and layer, and what its kind's
// description says its drawing reads), so a caller redraws only when it changed.
// Main thread only.

#include <gtk/gtk.h>

#include <cstdint>
#include <functional>

#include "platform/display/Display.h"
#include "platform/display/Pen.h"
#include "platform/ui/View.h"

namespace plat::display {

class Painter {
public:
    // `widget`: the canvas (Pango context and theme); `snapshotChild` draws the toolkit widget of a
    // text field or of a view that brings one.
    Painter(GtkWidget* widget, std::function<void(ui::View&, GtkSnapshot*)> snapshotChild);
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Draws `root` whose top-left lies at `origin` (window coordinates).
    void paint(ui::View& root, ui::Point origin, GtkSnapshot* snapshot);
    static uint64_t signature(ui::View& root);
    // The keyboard focus ring of `view` placed at `rect` (window coordinates): clear of what the
    // view draws (an image view's image where its content mode puts it, else its frame, following
    // its corners), so it stays off what lies beside an image view's empty margins.
    FocusRing focusRing(const ui::View& view, const ui::Rect& rect);
    void paintFocusRing(const FocusRing& ring, GtkSnapshot* snapshot);

private:
    void paintView(ui::View& view, ui::Point origin, GtkSnapshot* snapshot);

    Pen pen_;
};

}  // namespace plat::display
