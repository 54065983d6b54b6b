#pragma once
// The relations a stack view imposes on its arranged subviews, for the solver: along the axis a
// chain from the stack's leading edge to its trailing edge with `spacing` between visible views
// (hidden ones collapse to zero length and stay out of the chain), across the axis the alignment
// (fill pins both edges; leading, centre and trailing pin one and keep the view inside), and for
// fillEqually equal lengths. Main thread only.

#include <vector>

#include "platform/layout/SolverConstraint.h"
#include "platform/ui/StackView.h"

namespace plat::layout {

std::vector<SolverConstraint> stackArrangement(const ui::StackView& stack, const ui::View& window);

}  // namespace plat::layout
