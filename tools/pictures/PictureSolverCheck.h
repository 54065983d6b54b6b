#pragma once
// The toolkit's solve of a screen's constraint set, for --solver-check, in a process of its own:
// the toolkit's solver fails on some sets with criticals and then often crashes the process, and
// such a failure is a finding about the toolkit, not the end of a run of hundreds of pictures. The
// set is written to a file first (a readable ConstraintSet, on disk before the solve starts), then
// this program is started again on it (`vemo-pictures --toolkit-solve FILE`: toolkitSolveMain),
// which solves it and prints the frames and whatever the toolkit said. The file stays when the
// toolkit failed (said a critical or a warning, or its process ended by a signal or a non-zero
// status), and is removed otherwise. Main thread only; the child inherits the environment (the
// display, G_DEBUG) and the standard error.

#include <optional>
#include <string>

#include "tests/support/display/ToolkitSolve.h"

namespace vemo::pictures {

struct ToolkitRun {
    vemo::test::ToolkitSolution solution;
    std::string failure;  // empty: the toolkit solved the set without a word
};

// Writes `set` to `setPath` and solves it in a child process.
ToolkitRun solveInOwnProcess(const vemo::test::ConstraintSet& set, const std::string& setPath);

// The child's side: solves the set in `setPath` and prints the solution; the exit status.
int toolkitSolveMain(const std::string& setPath);

}  // namespace vemo::pictures
