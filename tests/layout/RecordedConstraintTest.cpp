// How a recorded constraint is taken by the solver, without a window: a relation between two views
// of the tree stays that relation, a size without a second view is a constant and a position
// without one is measured from the superview's edge; a relation that names a view out of the tree,
// or a view that is gone, is left out, never taken as another constraint.

#include <gtest/gtest.h>

#include <optional>

#include "platform/layout/SolverConstraint.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/View.h"

namespace vemo::test {
namespace {

using plat::layout::mapConstraint;
using plat::layout::SolverAttribute;
using plat::layout::SolverConstraint;
using plat::ui::Attribute;
using plat::ui::LayoutConstraint;
using plat::ui::Relation;
using plat::ui::View;

TEST(RecordedConstraintTest, ARelationHoldsWhileItsViewsAreInTheTreeAndIsLeftOutOnceOneIsNot) {
    enum class Other { inTree, removed, gone, none };
    enum class From { other, superview, constant, leftOut };
    const struct {
        const char* name;
        Attribute attribute, otherAttribute;
        Other other;
        From from;
        SolverAttribute taken, takenFrom;
    } cases[] = {
        {"to another view", Attribute::left, Attribute::right, Other::inTree, From::other, SolverAttribute::left,
         SolverAttribute::right},
        {"a size alone", Attribute::width, Attribute::notAnAttribute, Other::none, From::constant,
         SolverAttribute::width, SolverAttribute::none},
        {"a position alone", Attribute::left, Attribute::notAnAttribute, Other::none, From::superview,
         SolverAttribute::left, SolverAttribute::left},
        {"to a view out of the tree", Attribute::bottom, Attribute::bottom, Other::removed, From::leftOut, {}, {}},
        {"to a view that is gone", Attribute::bottom, Attribute::bottom, Other::gone, From::leftOut, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto window = View::make({0, 0, 400, 300});
        auto parent = View::make({0, 0, 400, 300});
        auto view = View::make();
        auto other = View::make();
        window->addSubview(parent);
        parent->addSubview(view);
        parent->addSubview(other);
        const plat::Weak<plat::Object> second = c.other == Other::none ? plat::Weak<plat::Object>() : other;
        auto constraint = LayoutConstraint::make(view, c.attribute, Relation::equal, second, c.otherAttribute, 1, 5);
        view->addConstraint(constraint);
        if (c.other == Other::removed || c.other == Other::gone) other->removeFromSuperview();
        if (c.other == Other::gone) other.reset();
        std::optional<SolverConstraint> expected;
        if (c.from != From::leftOut) {
            const View* source = c.from == From::other       ? other.get()
                                 : c.from == From::superview ? parent.get()
                                                             : nullptr;
            expected = SolverConstraint{view.get(), c.taken, Relation::equal, source, c.takenFrom, 1, 5};
        }
        EXPECT_EQ(mapConstraint(*constraint, *window, false), expected);
    }
}

}  // namespace
}  // namespace vemo::test
