#pragma once
// Checks the display's solved frames against the toolkit's own constraint solver (GTK 4.8's
// GtkConstraintLayout), for tests and the pictures tool only: the constraint set the display solves
// a window's views with (ViewConstraints, the intrinsic sizes measured as the display measures them)
// is handed to a fresh toolkit constraint layout at once, one proxy per view as the display did
// before it had its own solver, solved at the window's size, and each view's solved rectangle (in
// the window's space) is compared with the frame the display gave it. Where the toolkit's solution
// breaks a required constraint it is not sound, and nothing is compared.
// The toolkit's solver may itself fail on a set (criticals, then often a crash): this is why the
// display no longer uses it. So the three steps are apart: the set as values (toolkitSetOf, which a
// caller can write to a file and solve in another process, see ConstraintSet), the toolkit's solve
// of a set (solveWithToolkit: its criticals and warnings during the solve are recorded as its
// failure instead of stopping the program, see ToolkitCriticals), and the comparison.
// Main thread only; GTK started.

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/View.h"
#include "tests/support/display/ConstraintSet.h"

namespace vemo::test {

struct ToolkitComparison {
    size_t views = 0;  // views compared
    size_t constraints = 0;  // constraints handed to the toolkit
    bool sound = true;  // the toolkit's solution keeps every required constraint
    std::vector<std::string> broken;  // the required constraints it breaks (when not sound)
    std::vector<std::string> differences;  // views placed more than `tolerance` apart
    double largest = 0;  // the largest difference of an edge, in points
    // The weighted error of each solution (Σ strength × how far a constraint below required is
    // broken), the display's as its frames were written (rounded to points).
    double toolkitError = 0;
    double ownError = 0;
};

// What the toolkit's solver made of a set.
struct ToolkitSolution {
    std::vector<std::optional<plat::ui::Rect>> frames;  // by view number, in the window's space
    // What the toolkit said while it solved ("Gtk-CRITICAL: …"): not empty, it failed on the set
    // and its frames mean nothing.
    std::vector<std::string> said;
};

// The set the toolkit is handed for `root`'s tree (a window's root view shown at `size`): the views
// numbered as ViewSolver::collect lists them, the constraints in the order they are added.
ConstraintSet toolkitSetOf(plat::ui::View& root, plat::ui::Size size, bool rightToLeft);

// Solves `set` with a fresh toolkit constraint layout in this process.
ToolkitSolution solveWithToolkit(const ConstraintSet& set);

// Compares the frames of `root`'s tree with `solution`, the toolkit's solve of `set` (made by
// toolkitSetOf from the same tree, unchanged since); `tolerance` in points.
ToolkitComparison compareWithSolution(plat::ui::View& root, const ConstraintSet& set, const ToolkitSolution& solution,
                                      double tolerance = 1.01);

// The three at once, here.
ToolkitComparison compareWithToolkit(plat::ui::View& root, plat::ui::Size size, bool rightToLeft,
                                     double tolerance = 1.01);

}  // namespace vemo::test
