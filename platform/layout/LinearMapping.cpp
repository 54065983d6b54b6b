/*
 * Writes a constraint between two views, or a view and the window, as one linear expression
 * compared with 0, and enters such expressions into the simplex solver. linearOf gathers both
 * sides into one list of terms and a constant, then sorts and merges the terms. It touches no
 * solver, so its results can be compared by value before addTo enters them.
 */
#include "platform/layout/LinearMapping.h"

#include <algorithm>
#include <cmath>

namespace plat::layout {

std::optional<LinearConstraint> linearOf(const SolverConstraint& value, ui::Size window,
                                         const FrameVariablesOf& frameOf) {
    if (!std::isfinite(value.constant) || !std::isfinite(value.multiplier) || !std::isfinite(value.priority))
        return std::nullopt;
    LinearConstraint linear;
    // Negated because it crosses to the target's side, as the source does through its negated
    // multiplier below.
    linear.constant = -value.constant;
    auto side = [&](const ui::View* view, SolverAttribute attribute, double factor) {
        using A = SolverAttribute;
        // A side without an attribute adds nothing: "width = 100" becomes width − 100 = 0.
        if (attribute == A::none) return true;
        if (!view) {
            // The window's edges: constants.
            const double w = window.width, h = window.height;
            // Left and top fall to 0, the window's origin. A right edge 15 before that of a window
            // 320 wide gives 15 − 320 = −305, so left + width = 305.
            const double at = attribute == A::right || attribute == A::width     ? w
                              : attribute == A::bottom || attribute == A::height ? h
                              : attribute == A::centerX                          ? w / 2
                              : attribute == A::centerY                          ? h / 2
                                                                                 : 0;
            linear.constant += factor * at;
            return true;
        }
        const FrameVariables* frame = frameOf(*view);
        if (!frame) return false;
        auto term = [&](SimplexSolver::Variable variable, double coefficient) {
            linear.terms.emplace_back(variable, coefficient * factor);
        };
        switch (attribute) {
        case A::left: term(frame->left, 1); break;
        case A::right: term(frame->left, 1), term(frame->width, 1); break;
        case A::width: term(frame->width, 1); break;
        case A::centerX: term(frame->left, 1), term(frame->width, 0.5); break;
        case A::top: term(frame->top, 1); break;
        case A::bottom: term(frame->top, 1), term(frame->height, 1); break;
        case A::height: term(frame->height, 1); break;
        case A::centerY: term(frame->top, 1), term(frame->height, 0.5); break;
        case A::none: break;
        }
        return true;
    };
    if (!side(value.target, value.targetAttribute, 1)) return std::nullopt;
    if (!side(value.source, value.sourceAttribute, -value.multiplier)) return std::nullopt;
    // Merging looks only at the last entry, so equal variables must stand side by side.
    std::sort(linear.terms.begin(), linear.terms.end());
    std::vector<std::pair<SimplexSolver::Variable, double>> merged;
    for (const auto& [variable, coefficient] : linear.terms) {
        if (!merged.empty() && merged.back().first == variable)
            merged.back().second += coefficient;
        else
            merged.emplace_back(variable, coefficient);
    }
    // When both sides name the same view, terms can cancel: right = left + 100 leaves width − 100
    // = 0.
    std::erase_if(merged, [](const auto& term) { return term.second == 0; });
    linear.terms = std::move(merged);
    linear.relation = int(value.relation);
    linear.strength = double(strengthFor(value.priority));
    return linear;
}

// A required constraint that conflicts still gets an id, entered demoted; 0 comes back for such
// input as an unknown variable or a strength not above 0.
SimplexSolver::Constraint addTo(SimplexSolver& solver, const LinearConstraint& linear) {
    std::vector<SimplexSolver::Term> terms;
    terms.reserve(linear.terms.size());
    for (const auto& [variable, coefficient] : linear.terms) terms.push_back({variable, coefficient});
    return solver.add(terms, linear.constant, ui::Relation(linear.relation), linear.strength);
}

}  // namespace plat::layout
