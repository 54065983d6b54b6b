#pragma once
// Checks the display's solved frames against the toolkit's own constraint solver (GTK 4.8's
// GtkConstraintLayout), for tests and the pictures tool only: the constraint set the display solves
// a window's views with (ViewConstraints, the intrinsic sizes measured as the display measures them)
// is handed to a fresh toolkit constraint layout at once, one proxy per view as the display did
// before it had its own solver, solved at the window's size, and each view's solved rectangle (in
// the window's space) is compared with the frame the display gave it. Where the toolkit's solution
// breaks a required constraint it is not sound, and nothing is compared.
// Main thread only; GTK started. The toolkit's solver may itself fail on a set (criticals, or worse):
// this is why the display no longer uses it.

#include <string>
#include <vector>

#include "platform/ui/View.h"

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

// Compares the frames of `root`'s tree (a window's root view, shown by the display at `size`) with a
// one-shot toolkit solve of the same constraints; `tolerance` in points.
ToolkitComparison compareWithToolkit(plat::ui::View& root, plat::ui::Size size, bool rightToLeft,
                                     double tolerance = 1.01);

}  // namespace vemo::test
