#pragma once
// What an activity indicator draws, described once (internal to platform/display): while it
// animates, eight spokes fading round its centre in its colour (a still frame: the window redraws
// on changes); nothing when stopped. The painter draws it from this and the redraw signature folds
// it in. Main thread only (reads views).

#include <gtk/gtk.h>

#include "platform/display/Digest.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Color.h"

namespace plat::display {

struct ActivityIndicatorDrawing {
    bool animating = false;
    ui::Color color;

    static ActivityIndicatorDrawing of(const ui::ActivityIndicator& spinner);
    void digestDrawn(Digest& digest) const;
    void paint(const graphene_rect_t& rect, GtkSnapshot* snapshot) const;
};

}  // namespace plat::display
