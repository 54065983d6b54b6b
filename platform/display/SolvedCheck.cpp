/*
 * Evaluates one constraint against the bounds the widgets really got: target value against
 * constant plus multiplier times source value. `solvedValue` reads either side, and an unreadable
 * one makes the answer empty, which is different from a broken constraint.
 */
#include "platform/display/SolvedCheck.h"

#include <cmath>

namespace plat::display {

namespace {

// The solved value of `attribute` of `proxy` (null: the container), in the solver's units.
std::optional<double> solvedValue(GtkWidget* proxy, SolverAttribute attribute, GtkWidget* container, double width,
                                  double height) {
    graphene_rect_t bounds;
    // The container is measured in its own coordinates, so it starts at 0, 0 and takes the size
    // passed in.
    if (!proxy)
        graphene_rect_init(&bounds, 0, 0, float(width), float(height));
    else if (!gtk_widget_compute_bounds(proxy, container, &bounds))
        return std::nullopt;
    const double x = bounds.origin.x, y = bounds.origin.y, w = bounds.size.width, h = bounds.size.height;
    switch (attribute) {
    case SolverAttribute::left: return x;
    case SolverAttribute::right: return x + w;
    case SolverAttribute::top: return y;
    case SolverAttribute::bottom: return y + h;
    case SolverAttribute::width: return w;
    case SolverAttribute::height: return h;
    case SolverAttribute::centerX: return x + w / 2;
    case SolverAttribute::centerY: return y + h / 2;
    case SolverAttribute::none: return 0.0;
    }
    return std::nullopt;
}

}  // namespace

std::optional<bool> keepsConstraint(const SolverConstraint& constraint, GtkWidget* target, GtkWidget* source,
                                    GtkWidget* container, double width, double height, double scale) {
    const auto left = solvedValue(target, constraint.targetAttribute, container, width, height);
    if (!left) return std::nullopt;
    // Only the constant is in points and needs scaling; the bounds are in solver units already.
    // With scale 2, constant 8, multiplier 0.5 and a source of 100, `right` is 16 + 50 = 66.
    double right = constraint.constant * scale;
    if (constraint.sourceAttribute != SolverAttribute::none) {
        const auto from = solvedValue(source, constraint.sourceAttribute, container, width, height);
        if (!from) return std::nullopt;
        right += constraint.multiplier * *from;
    }
    // Allocations are whole units (left edge down, width up): a point of slack covers them.
    const double over = *left - right;
    switch (constraint.relation) {
    // For that 66, a target of 67 is over by 1 and passes with scale 2, while 69 fails. The
    // inequalities give the slack on their forbidden side only.
    case ui::Relation::equal: return std::fabs(over) <= scale;
    case ui::Relation::lessThanOrEqual: return over <= scale;
    case ui::Relation::greaterThanOrEqual: return over >= -scale;
    }
    return std::nullopt;
}

}  // namespace plat::display
