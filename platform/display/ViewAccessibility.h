#pragma once
// A platform view's node in the accessibility tree (internal to platform/display): the solver's
// proxy widget for the view tells the toolkit the view's role (by its kind; a view that only groups
// others is left out as presentation unless it carries an identifier or a label), what a screen
// reader says for it (its accessibility label, else its kind's text), its identifier, and whether
// it is hidden (not shown in its tree) or disabled. Each is told only when it changed from what the
// node last told. Main thread only.

#include <gtk/gtk.h>

#include <string>

#include "platform/layout/ViewKind.h"
#include "platform/ui/View.h"

namespace plat::display {

// What a node last told the accessibility tree.
struct AccessibleState {
    std::string identifier;
    std::string label;
    bool hidden = false;
    bool disabled = false;
};

GtkAccessibleRole accessibleRole(const ui::View& view);
// Tells `proxy`'s node what changed of `view` (of `kind`) since `told`, and records it there.
void tellAccessible(const ui::View& view, layout::ViewKind kind, GtkWidget* proxy, AccessibleState& told);
// Tells `proxy`'s node what a new one says (nothing: no identifier, no label, shown, enabled).
void tellNothing(GtkWidget* proxy);

}  // namespace plat::display
