#pragma once
// Reads a solved layout back from the toolkit (internal to platform/display): whether the
// allocations of a constraint container's proxies keep one constraint. The toolkit's solver
// (GTK 4.8), told changes one at a time, sometimes comes out of a change with a solution that
// ignores constraints it still holds; ViewSolver checks the strong ones with this. Main thread
// only.

#include <gtk/gtk.h>

#include <optional>

#include "platform/display/SolverConstraint.h"

namespace plat::display {

// Whether the solution in `container` (allocated at `width` × `height`, in the solver's units,
// `scale` of them a point) keeps `constraint`, made for `target` and `source` (null: the container),
// to within a point; nothing when a proxy is not placed.
std::optional<bool> keepsConstraint(const SolverConstraint& constraint, GtkWidget* target, GtkWidget* source,
                                    GtkWidget* container, double width, double height, double scale);

}  // namespace plat::display
