#pragma once
// What the display does for each kind of view, described once per kind (internal to
// platform/display): its role in the accessibility tree, what a screen reader says for it, how it
// is measured and what its measured size is keyed by, what it draws and what its drawing is checked
// for a change by. A kind that draws describes it in one value (LabelDrawing, ButtonDrawing,
// TextFieldDrawing, SwitchDrawing, ImageDrawing, ActivityIndicatorDrawing, ToolbarDrawing,
// ScrollDrawing) that measuring, its key, painting and the redraw signature all read, so the
// measured size and its cache, and the drawing and its signature, cannot disagree. Main thread only
// (reads views).

#include <gtk/gtk.h>

#include <string>

#include "platform/display/Digest.h"
#include "platform/layout/ViewKind.h"
#include "platform/ui/View.h"

namespace plat::display {

class Pen;

struct ViewKindDescription {
    // Its node's role (presentation: left out of the accessibility tree unless it carries an
    // identifier or a label).
    GtkAccessibleRole role = GTK_ACCESSIBLE_ROLE_PRESENTATION;
    // What a screen reader says for a view of the kind without an accessibility label.
    std::string (*spokenText)(const ui::View& view) = nullptr;
    // Folds into `key` everything `measure` reads and says true; false: the size is not kept
    // (measured every time, as cheap as a lookup).
    bool (*measureKey)(const ui::View& view, Digest& key) = nullptr;
    // The intrinsic size ((-1,-1): none); text is measured in `host`'s Pango context.
    ui::Size (*measure)(const ui::View& view, GtkWidget* host) = nullptr;
    // Folds in everything `paint` and `paintOver` read but the view's frame and layer (the redraw
    // signature folds those in for every view).
    void (*digestDrawn)(const ui::View& view, Digest& digest) = nullptr;
    // Draws the kind's content at `rect` (window coordinates), over the layer, under the subviews.
    void (*paint)(ui::View& view, const graphene_rect_t& rect, Pen& pen, GtkSnapshot* snapshot) = nullptr;
    // Draws over the subviews (within the clip), or null.
    void (*paintOver)(const ui::View& view, const graphene_rect_t& rect, GtkSnapshot* snapshot) = nullptr;
    // Whether its subviews are clipped to its bounds whatever its clipsToBounds says.
    bool clipsSubviews = false;
};

const ViewKindDescription& describe(layout::ViewKind kind);

}  // namespace plat::display
