#pragma once
// Operation lists shaped like the display's own layouts, for the solver's property test and its
// benchmark: a window (width and height under edits at the strengths the display gives a pinned
// size, 999³ and 1e6) holding 3-25 views in a row or a column, each view's width a fraction of the
// last one's (0.9, 0.8, 3/4, 2/3, 0.6, 1/3, 1/2, 1.1), its height from an aspect ratio (4/3, 3/2,
// 21/9, 16/9 and their inverses), margins of 0.5 between them and to the window's edges; then
// steps as a person and the toolkit make them: the window resized by ±0.5 and ±1/3 or jumping to a
// device's width (320, 375, 414, 768, 1024, 1366.5), margins changed, views removed (all four of
// their variables) and added, views dragged (an edit and its suggestions), preferred sizes changed.
// After the steps, whole views may be replaced one after another (the oldest taken out, a new one
// put at the end), the long run of a screen whose rows are recycled.
//
// Pure functions of the seed: the same seed gives the same list. Variables and constraints are
// named by numbers from 0 as the operations of SolverScript.h make them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/layout/SolverScript.h"

namespace vemo::test::solver_script {

struct LayoutProfile {
    size_t fewestViews = 3, mostViews = 25;  // views in the window before the steps
    size_t fewestSteps = 40, mostSteps = 1500;
    size_t replacements = 0;  // whole views replaced after the steps
    // Rows (or columns) of views, each in a box of its own, the boxes stacked the other way in the
    // window; the views are dealt to them in turn and each step is made in one of them.
    size_t groups = 1;
};

// Sets `profile` to the one named `name` ("window": the defaults; "replaced": 10,000 views replaced
// after 40-100 steps; "long": 40-60 views, 100-400 steps; "rows": 8-100 views in 4 rows, 100-400
// steps); false when no profile has that name.
bool layoutProfileNamed(const std::string& name, LayoutProfile* profile);

std::vector<Op> layoutOps(uint64_t seed, const LayoutProfile& profile);

}  // namespace vemo::test::solver_script
