/*
 * Walks a stack's arranged subviews once and turns them into equalities and inequalities for the
 * solver. Each visible view is tied to the one before it, so the list order decides the layout.
 * The axis is first resolved into lead, trail, length and cross attributes, which lets the same
 * loop serve both directions.
 */
#include "platform/layout/StackArrangement.h"

namespace plat::layout {

std::vector<SolverConstraint> stackArrangement(const ui::StackView& stack, const ui::View& window) {
    using A = SolverAttribute;
    using ui::Relation;
    const bool horizontal = stack.axis() == ui::LayoutAxis::horizontal;
    const A lead = horizontal ? A::left : A::top, trail = horizontal ? A::right : A::bottom;
    const A length = horizontal ? A::width : A::height;
    const A crossLead = horizontal ? A::top : A::left, crossTrail = horizontal ? A::bottom : A::right;
    const A crossCenter = horizontal ? A::centerY : A::centerX;
    const ui::View* container = &stack == &window ? nullptr : &stack;

    // The order of this list matters: viewConstraints keys each entry by its index, so an added or
    // skipped relation renumbers those after it.
    std::vector<SolverConstraint> out;
    auto add = [&](const ui::View* target, A attribute, Relation relation, const ui::View* source, A sourceAttribute,
                   double constant) {
        out.push_back(SolverConstraint{target, attribute, relation, source, sourceAttribute, 1, constant, 1000});
    };
    const ui::View* previous = nullptr;
    const ui::View* first = nullptr;
    for (const auto& arranged : stack.arrangedSubviews()) {
        const ui::View* view = arranged.get();
        if (view->superview() != &stack) continue;
        // Leaving before `previous` is set keeps a single gap: with spacing 8 and the middle of
        // three views hidden, the third starts 8 after the first.
        if (view->isHidden()) {
            add(view, length, Relation::equal, nullptr, A::none, 0);
            add(view, lead, Relation::equal, container, lead, 0);
            continue;
        }
        if (!previous)
            add(view, lead, Relation::equal, container, lead, 0);
        else
            add(view, lead, Relation::equal, previous, trail, stack.spacing());
        // `first` is still null for the first visible view, so it is never equated with itself.
        if (first && stack.distribution() == ui::StackDistribution::fillEqually)
            add(view, length, Relation::equal, first, length, 0);
        switch (stack.alignment()) {
        case ui::StackAlignment::fill:
            add(view, crossLead, Relation::equal, container, crossLead, 0);
            add(view, crossTrail, Relation::equal, container, crossTrail, 0);
            break;
        case ui::StackAlignment::leading:
        case ui::StackAlignment::firstBaseline:
            add(view, crossLead, Relation::equal, container, crossLead, 0);
            add(view, crossTrail, Relation::lessThanOrEqual, container, crossTrail, 0);
            break;
        case ui::StackAlignment::center:
            add(view, crossCenter, Relation::equal, container, crossCenter, 0);
            // One edge is enough: centred at 50 in 0 to 100, a left of at least 0 also keeps the
            // right within 100.
            add(view, crossLead, Relation::greaterThanOrEqual, container, crossLead, 0);
            break;
        case ui::StackAlignment::trailing:
        case ui::StackAlignment::lastBaseline:
            add(view, crossTrail, Relation::equal, container, crossTrail, 0);
            add(view, crossLead, Relation::greaterThanOrEqual, container, crossLead, 0);
            break;
        }
        if (!first) first = view;
        previous = view;
    }
    // Closes the chain: three visible views with spacing 8 in a length of 100 share 84. Without a
    // visible view there is nothing to pin.
    if (previous) add(previous, trail, Relation::equal, container, trail, 0);
    return out;
}

}  // namespace plat::layout
