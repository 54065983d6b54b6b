// How a constraint between views becomes the solver's linear form, without a window: each
// attribute as its frame variables (right, bottom and the centres built from the origin and the
// size), the window's own attributes as constants of its size, a variable named on both sides
// merged (and gone when it cancels), the priority as its strength; a view without frame variables
// or a number that is not finite maps to nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/layout/LinearMapping.h"
#include "platform/ui/View.h"

namespace vemo::test {
namespace {

using plat::layout::FrameVariables;
using plat::layout::LinearConstraint;
using plat::layout::SolverAttribute;
using plat::layout::SolverConstraint;
using plat::ui::Relation;
using plat::ui::View;
using Terms = std::vector<std::pair<plat::layout::SimplexSolver::Variable, double>>;

class LinearMappingTest : public ::testing::Test {
protected:
    // Two views with frames: a is variables 1…4 (left, top, width, height), b 5…8; `c` has none.
    plat::Ref<View> a = View::make(), b = View::make(), c = View::make();
    std::map<const View*, FrameVariables> frames{{a.get(), {1, 2, 3, 4}}, {b.get(), {5, 6, 7, 8}}};
    plat::layout::FrameVariablesOf frameOf = [this](const View& view) -> const FrameVariables* {
        auto frame = frames.find(&view);
        return frame == frames.end() ? nullptr : &frame->second;
    };
    std::optional<LinearConstraint> map(const SolverConstraint& value) {
        return plat::layout::linearOf(value, {400, 300}, frameOf);
    }
};

TEST_F(LinearMappingTest, EachAttributeBecomesItsTermsAndTheWindowsAConstant) {
    using A = SolverAttribute;
    const struct {
        const char* name;
        SolverConstraint value;
        Terms terms;
        double constant;
    } cases[] = {
        {"left to a constant", {a.get(), A::left, Relation::equal, nullptr, A::none, 1, 16, 1000}, {{1, 1}}, -16},
        {"right of one to left of the other",
         {a.get(), A::right, Relation::lessThanOrEqual, b.get(), A::left, 1, -8, 1000},
         {{1, 1}, {3, 1}, {5, -1}},
         8},
        {"centre to centre, halved",
         {a.get(), A::centerX, Relation::equal, b.get(), A::centerX, 0.5, 0, 750},
         {{1, 1}, {3, 0.5}, {5, -0.5}, {7, -0.25}},
         0},
        {"bottom to the window's bottom",
         {a.get(), A::bottom, Relation::equal, nullptr, A::bottom, 1, -20, 1000},
         {{2, 1}, {4, 1}},
         -280},
        {"centreY to the window's centre",
         {a.get(), A::centerY, Relation::equal, nullptr, A::centerY, 1, 0, 1000},
         {{2, 1}, {4, 0.5}},
         -150},
        {"width a share of the window's",
         {b.get(), A::width, Relation::greaterThanOrEqual, nullptr, A::width, 0.25, 10, 1000},
         {{7, 1}},
         -110},
        {"the same variable on both sides merged",
         {a.get(), A::right, Relation::equal, a.get(), A::left, 1, 100, 1000},
         {{3, 1}},
         -100},
        {"a view's height to its own height: nothing left",
         {a.get(), A::height, Relation::equal, a.get(), A::height, 1, 0, 1000},
         {},
         0},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const auto linear = map(each.value);
        ASSERT_TRUE(linear);
        EXPECT_EQ(linear->terms, each.terms);
        EXPECT_DOUBLE_EQ(linear->constant, each.constant);
        EXPECT_EQ(linear->relation, int(each.value.relation));
        EXPECT_EQ(linear->strength, double(plat::layout::strengthFor(each.value.priority)));
    }
}

TEST_F(LinearMappingTest, AViewWithoutFrameOrANumberNotFiniteMapsToNothing) {
    using A = SolverAttribute;
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        SolverConstraint value;
    } cases[] = {
        {"target without frame", {c.get(), A::left, Relation::equal, nullptr, A::none, 1, 0, 1000}},
        {"source without frame", {a.get(), A::left, Relation::equal, c.get(), A::left, 1, 0, 1000}},
        {"constant not a number", {a.get(), A::left, Relation::equal, nullptr, A::none, 1, nan, 1000}},
        {"multiplier infinite", {a.get(), A::left, Relation::equal, b.get(), A::left, inf, 0, 1000}},
        {"priority not a number", {a.get(), A::left, Relation::equal, nullptr, A::none, 1, 0, nan}},
    };
    for (const auto& each : cases) EXPECT_FALSE(map(each.value)) << each.name;
    // A view without frame named with no attribute is not read.
    EXPECT_TRUE(map({a.get(), A::width, Relation::equal, c.get(), A::none, 1, 5, 1000}));
}

// Added to a solver, a mapped constraint holds at the views' variables.
TEST_F(LinearMappingTest, AddedToASolverItHolds) {
    plat::layout::SimplexSolver solver;
    std::map<const View*, FrameVariables> made;
    for (const View* view : {a.get(), b.get()})
        made[view] = {solver.newVariable(), solver.newVariable(), solver.newVariable(), solver.newVariable()};
    frames = made;
    using A = SolverAttribute;
    for (const SolverConstraint& value : std::vector<SolverConstraint>{
             {a.get(), A::left, Relation::equal, nullptr, A::left, 1, 20, 1000},
             {a.get(), A::width, Relation::equal, nullptr, A::none, 1, 100, 1000},
             {b.get(), A::left, Relation::equal, a.get(), A::right, 1, 8, 1000},
             {b.get(), A::right, Relation::equal, nullptr, A::right, 1, -20, 1000},
         }) {
        const auto linear = map(value);
        ASSERT_TRUE(linear);
        EXPECT_NE(plat::layout::addTo(solver, *linear), 0u);
    }
    EXPECT_DOUBLE_EQ(solver.value(made[b.get()].left), 128);
    EXPECT_DOUBLE_EQ(solver.value(made[b.get()].width), 252);
}

}  // namespace
}  // namespace vemo::test
