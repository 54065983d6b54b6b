#pragma once
// What a switch draws, described once (internal to platform/display): the platform's pill of the
// standard switch size with a round knob, on the right in the track's "on" colour when on, on the
// left over light grey when off. The painter draws a switch from it and the redraw signature folds
// it in. Main thread only (reads views).

#include <gtk/gtk.h>

#include "platform/display/Digest.h"
#include "platform/ui/Color.h"
#include "platform/ui/Switch.h"

namespace plat::display {

struct SwitchDrawing {
    bool on = false;
    ui::Color track;

    static SwitchDrawing of(const ui::Switch& control);
    void digestDrawn(Digest& digest) const;
    // At `rect`'s top-left corner, at the standard size.
    void paint(const graphene_rect_t& rect, GtkSnapshot* snapshot) const;
};

}  // namespace plat::display
