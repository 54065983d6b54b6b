#pragma once
// A SolverConstraint as the simplex solver takes it (internal to the platform): every view's frame
// is four variables (left, top, width, height in the window's space), so "target.attr (relation)
// source.attr × multiplier + constant" becomes "Σ coefficient × variable + constant (relation) 0":
// right is left + width, centre is left + width / 2 (the same downwards), and an attribute of the
// window itself is a constant of the window's size. Terms come merged by variable, without zero
// coefficients; the strength is strengthFor's. Pure code; any thread.

#include <functional>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/layout/SimplexSolver.h"
#include "platform/layout/SolverConstraint.h"
#include "platform/ui/Geometry.h"

namespace plat::layout {

// A view's frame in the solver.
struct FrameVariables {
    SimplexSolver::Variable left = 0, top = 0, width = 0, height = 0;
};

// A constraint as the solver takes it: Σ terms + constant (relation) 0 at a strength.
struct LinearConstraint {
    std::vector<std::pair<SimplexSolver::Variable, double>> terms;  // by variable, merged
    double constant = 0;
    int relation = 0;  // a ui::Relation
    double strength = 0;
    auto order() const { return std::tie(terms, constant, relation, strength); }
    bool operator<(const LinearConstraint& other) const { return order() < other.order(); }
    bool operator==(const LinearConstraint& other) const { return order() == other.order(); }
};

// The frame variables of a view, or null when it has none in the solver.
using FrameVariablesOf = std::function<const FrameVariables*(const ui::View&)>;

// The linear form of `value` in a window of `window`'s size, or nothing when a view it names has no
// frame variables or a number of it is not finite.
std::optional<LinearConstraint> linearOf(const SolverConstraint& value, ui::Size window,
                                         const FrameVariablesOf& frameOf);

// Adds `linear` to `solver`: its id, or 0 when the solver refuses it.
SimplexSolver::Constraint addTo(SimplexSolver& solver, const LinearConstraint& linear);

}  // namespace plat::layout
