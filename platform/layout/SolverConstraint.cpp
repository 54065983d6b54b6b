/*
 * Turns recorded layout constraints and view frames into the flat relations and weights the
 * simplex solver takes. mapConstraint rejects what cannot be expressed, turns both items into
 * views through asView and both attributes into plain edges through resolve, then folds margins
 * and constant into one SolverConstraint. A relation that names the window first is rewritten with
 * the view first and goes through the same path once more. Throughout, a null view stands for the
 * window, so an item's validity is reported apart from its pointer. framePins builds its relations
 * straight from a frame, without that path.
 */
#include "platform/layout/SolverConstraint.h"

#include <cmath>

namespace plat::layout {

namespace {

using ui::Attribute;

struct Resolved {
    SolverAttribute attribute = SolverAttribute::none;
    double margin = 0;  // added to the edge (margins lie inside it)
    bool directional = false;
};

// A null view, which is the window, brings zero margins. Right and bottom margins come back
// negative because they lie inside the edge: a right margin of 10 gives "right − 10". An attribute
// with no counterpart leaves `none`, which mapConstraint rejects.
Resolved resolve(Attribute attribute, const ui::View* view, bool rightToLeft) {
    const ui::EdgeInsets margins = view ? view->layoutMargins() : ui::EdgeInsets{};
    switch (attribute) {
    case Attribute::left: return {SolverAttribute::left};
    case Attribute::right: return {SolverAttribute::right};
    case Attribute::top: return {SolverAttribute::top};
    case Attribute::bottom: return {SolverAttribute::bottom};
    case Attribute::leading: return {rightToLeft ? SolverAttribute::right : SolverAttribute::left, 0, true};
    case Attribute::trailing: return {rightToLeft ? SolverAttribute::left : SolverAttribute::right, 0, true};
    case Attribute::width: return {SolverAttribute::width};
    case Attribute::height: return {SolverAttribute::height};
    case Attribute::centerX: return {SolverAttribute::centerX};
    case Attribute::centerY: return {SolverAttribute::centerY};
    case Attribute::topMargin: return {SolverAttribute::top, margins.top};
    case Attribute::bottomMargin: return {SolverAttribute::bottom, -margins.bottom};
    case Attribute::leftMargin: return {SolverAttribute::left, margins.left};
    case Attribute::rightMargin: return {SolverAttribute::right, -margins.right};
    case Attribute::notAnAttribute: return {};
    }
    return {};
}

// Null has two meanings here: the window when `valid` is true, possibly a foreign item when it is
// false, so `valid` must be read before the pointer. An expired item also gives null with `valid`
// true; mapConstraint tests for expiry itself.
const ui::View* asView(const Weak<Object>& item, const ui::View& window, bool& valid) {
    auto object = item.lock();
    valid = true;
    if (!object) return nullptr;
    auto* view = dynamic_cast<const ui::View*>(object.get());
    // The window itself is the container; any other view must be a part of this window's tree.
    if (!view || (view != &window && !view->isDescendant(window))) valid = false;
    return view == &window ? nullptr : view;
}

}  // namespace

int64_t strengthFor(double priority) {
    if (priority >= 1000) return kRequiredStrength;
    // The argument order matters: with 1.0 first, a NaN priority compares false and comes out as
    // 1. The cube of 999 is 997002999, still below kRequiredStrength.
    const double clamped = std::max(1.0, priority);
    return std::max<int64_t>(1, static_cast<int64_t>(clamped * clamped * clamped));
}

std::optional<SolverConstraint> mapConstraint(const ui::LayoutConstraint& constraint, const ui::View& window,
                                              bool rightToLeft) {
    if (!constraint.isActive || !std::isfinite(constraint.constant) || !std::isfinite(constraint.multiplier))
        return std::nullopt;
    // A view named that is gone is outside the window too: a relation to it is not one to nothing
    // (the superview's edge, as "left = 20" is).
    if (constraint.firstItem.expired()) return std::nullopt;
    if (constraint.secondItem.expired() && constraint.secondAttr != Attribute::notAnAttribute) return std::nullopt;
    bool firstValid = false, secondValid = false;
    const ui::View* first = asView(constraint.firstItem, window, firstValid);
    const bool hasSecond = !constraint.secondItem.expired();
    const ui::View* second = hasSecond ? asView(constraint.secondItem, window, secondValid) : nullptr;
    if (!firstValid || (hasSecond && !secondValid)) return std::nullopt;
    // The window's own size comes from the toolkit window: no relation may move it. A relation
    // that names the window first ("window.trailing = view.trailing") places the view instead:
    // it is solved as "view.attr = (window.attr − constant) / multiplier".
    if (!first) {
        if (!second || constraint.secondAttr == Attribute::notAnAttribute || constraint.multiplier == 0)
            return std::nullopt;
        // For example "window.right = view.right × 2 + 10" becomes "view.right = window.right ×
        // 0.5 − 5". The view now stands first, so the call below cannot come back to this branch.
        // With a negative multiplier the relation stays as it is: swapping the sides and dividing
        // by a negative number each reverse it.
        auto flipped = ui::LayoutConstraint::make(constraint.secondItem, constraint.secondAttr, constraint.relation,
                                                  constraint.firstItem, constraint.firstAttr, 1 / constraint.multiplier,
                                                  -constraint.constant / constraint.multiplier);
        // Dividing by a positive multiplier turns "window ≤ view" into "view ≥ window".
        if (constraint.multiplier > 0 && constraint.relation != ui::Relation::equal)
            flipped->relation = constraint.relation == ui::Relation::lessThanOrEqual ? ui::Relation::greaterThanOrEqual
                                                                                     : ui::Relation::lessThanOrEqual;
        flipped->priority = constraint.priority;
        // The mapping rejects an inactive constraint, so the copy has to be active before it goes
        // round again.
        flipped->isActive = true;
        return mapConstraint(*flipped, window, rightToLeft);
    }

    const Resolved target = resolve(constraint.firstAttr, first, rightToLeft);
    if (target.attribute == SolverAttribute::none) return std::nullopt;
    SolverConstraint out;
    out.target = first;
    out.targetAttribute = target.attribute;
    out.relation = constraint.relation;
    out.priority = constraint.priority;
    // Only the target's attribute decides the sign. Right to left, "leading = 20" becomes 20
    // inwards from the right edge, so right = superview's right − 20.
    double constant = constraint.constant;
    // On the platform leading/trailing constants run in the reading direction.
    if (rightToLeft && target.directional) constant = -constant;
    if (!hasSecond || constraint.secondAttr == Attribute::notAnAttribute) {
        // The margin moves to the other side: "leftMargin = 20" with a left margin of 8 means left
        // + 8 = 20, so left = 12. The recorded multiplier plays no part, as there is nothing to
        // multiply.
        out.constant = constant - target.margin;
        out.multiplier = 1;
        // A position needs a reference: "left = 20" means 20 from the superview's edge.
        if (target.attribute != SolverAttribute::width && target.attribute != SolverAttribute::height) {
            const ui::View* super = first->superview();
            out.source = super == &window ? nullptr : super;
            out.sourceAttribute = target.attribute;
        }
        return out;
    }
    const Resolved source = resolve(constraint.secondAttr, second ? second : nullptr, rightToLeft);
    if (source.attribute == SolverAttribute::none) return std::nullopt;
    out.source = second;
    out.sourceAttribute = source.attribute;
    out.multiplier = constraint.multiplier;
    // From "target + its margin = multiplier × (source + its margin) + constant". With a constant
    // of 3, a multiplier of 2, a source margin of 5 and a target margin of 8, this is 3 + 2 × 5 −
    // 8 = 5.
    out.constant = constant + constraint.multiplier * source.margin - target.margin;
    return out;
}

std::vector<SolverConstraint> framePins(const ui::View& view, const ui::View& window) {
    const ui::View* super = view.superview();
    const ui::View* source = super == &window ? nullptr : super;
    const ui::Rect frame = view.frame();
    auto pin = [&](SolverAttribute attribute, const ui::View* from, SolverAttribute fromAttribute, double constant) {
        return SolverConstraint{&view, attribute, ui::Relation::equal, from, fromAttribute,
                                1,     constant,  kFramePinPriority};
    };
    // A null source is told apart by its attribute: with left or top it is the window's edge, with
    // `none` the pin is a plain constant.
    return {pin(SolverAttribute::left, source, SolverAttribute::left, frame.minX()),
            pin(SolverAttribute::top, source, SolverAttribute::top, frame.minY()),
            pin(SolverAttribute::width, nullptr, SolverAttribute::none, frame.width()),
            pin(SolverAttribute::height, nullptr, SolverAttribute::none, frame.height())};
}

}  // namespace plat::layout
