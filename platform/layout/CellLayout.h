#pragma once
// How the platform lays out the parts of a table cell the cell itself owns (internal to
// the platform): the content view follows the cell's bounds; a plain cell's image view, when it
// holds an image and was left without a frame, sits at the content view's leading edge, centred, at
// the image's size; its text label, left without a frame (or at the content view's size), fills the
// content view inset after the image. The solver places these parts by the constraints given here
// instead of by their frames. Main thread only (reads views).

#include <vector>

#include "platform/layout/SolverConstraint.h"
#include "platform/ui/View.h"

namespace plat::layout {

// Whether `view` is a cell part placed as its cell says (not by its frame).
bool followsItsCell(const ui::View& view);
// The constraints that place `view` in its cell (none for a view that is not such a part).
std::vector<SolverConstraint> cellPlacement(const ui::View& view);

}  // namespace plat::layout
