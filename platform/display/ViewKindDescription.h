#pragma once
// What the display does for each kind of view, described once per kind (internal to
// platform/display): its role in the accessibility tree, what a screen reader says for it, how it
// is measured and what its measured size is keyed by. A kind that draws text or images describes
// them in one value (LabelDrawing, ButtonDrawing, TextFieldDrawing) that all of these read, so the
// measured size and the key of its cache cannot disagree. Main thread only (reads views).

#include <gtk/gtk.h>

#include <string>

#include "platform/display/Digest.h"
#include "platform/display/ViewKind.h"
#include "platform/ui/View.h"

namespace plat::display {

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
};

const ViewKindDescription& describe(ViewKind kind);

}  // namespace plat::display
