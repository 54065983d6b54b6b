/*
 * Builds a constraint record from its two sides, relation, multiplier and constant, without
 * attaching it to a view.
 */
#include "platform/ui/LayoutConstraint.h"

namespace plat::ui {

Ref<LayoutConstraint> LayoutConstraint::make(Weak<Object> firstItem, Attribute firstAttr, Relation relation,
                                             Weak<Object> secondItem, Attribute secondAttr, double multiplier,
                                             double constant) {
    // isActive, priority and identifier keep their defaults: false, 1000 and empty.
    auto c = std::make_shared<LayoutConstraint>();
    c->firstItem = std::move(firstItem);
    c->firstAttr = firstAttr;
    c->relation = relation;
    c->secondItem = std::move(secondItem);
    c->secondAttr = secondAttr;
    c->multiplier = multiplier;
    c->constant = constant;
    return c;
}

}  // namespace plat::ui
