#pragma once
// One relation as the solver takes it: "target.attr (=|<=|>=) source.attr × multiplier + constant"
// between views that all sit in one flat solver (every view of a window is a direct child of one
// constraint container, so any two views can be related, whatever their places in the tree). A
// null view is the window itself. Margin attributes are folded into the constant, leading and
// trailing are resolved to left and right for the layout direction, and the priority (1…1000) is a
// strength. Values; no toolkit types. Main thread only (views are read).

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/View.h"

namespace plat::layout {

enum class SolverAttribute { none, left, right, top, bottom, width, height, centerX, centerY };

struct SolverConstraint {
    const ui::View* target = nullptr;
    SolverAttribute targetAttribute = SolverAttribute::none;
    ui::Relation relation = ui::Relation::equal;
    const ui::View* source = nullptr;  // null with `sourceAttribute` none: a constant
    SolverAttribute sourceAttribute = SolverAttribute::none;
    double multiplier = 1;
    double constant = 0;
    double priority = 1000;
    bool operator==(const SolverConstraint&) const = default;
};

// Strength for a priority: required at 1000 and above, otherwise p³ (so 999 stays below required and
// 250 against 750 keeps the same order as on the platform), at least 1.
int64_t strengthFor(double priority);
// The strength the required value maps to (the toolkit's "required").
constexpr int64_t kRequiredStrength = 1001001000;

// The recorded constraint as the solver takes it, or nothing when it names a view outside the
// window (`inWindow` answers), an unsupported attribute or a non-finite value. `window` is the
// window view the constraints are solved in (its relations become relations to the container).
std::optional<SolverConstraint> mapConstraint(const ui::LayoutConstraint& constraint, const ui::View& window,
                                              bool rightToLeft);

// The priority of a frame's pins: just below required, so that explicit constraints on the same
// view win.
constexpr double kFramePinPriority = 999;

// The pins that place a view laid out by its frame (autoresizing translated): left/top relative to
// its superview and a fixed width/height, at kFramePinPriority.
std::vector<SolverConstraint> framePins(const ui::View& view, const ui::View& window);

}  // namespace plat::layout
