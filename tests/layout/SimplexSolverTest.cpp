// The display's own constraint solver, without a window: a table of small systems (required and
// weighted constraints, inequalities, conflicts, redundancy), then changes made one at a time
// (removal, constants changed in place, edit variables), input that must be refused, what a
// screen leaves behind when it goes, and seeded random systems that must never break a required
// constraint that was installed as required.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/layout/SimplexSolver.h"

namespace vemo::test {
namespace {

using plat::layout::SimplexSolver;
using plat::ui::Relation;
using V = SimplexSolver::Variable;
// Strength at which a constraint must hold; the random test compares against it to decide which
// constraints it may insist on.
constexpr double kReq = SimplexSolver::kRequired;
// Wishes below required, each a thousand times heavier than the next, so the outcome of a conflict
// between two of them is never close.
constexpr double kStrong = 1e6, kMedium = 1e3, kWeak = 1;

// One row of the table: build fills a fresh solver, and the handles it returns are afterwards
// expected to answer true to demoted().
struct Case {
    const char* name;
    // Builds the system over three variables x, y, z; returns the constraints it expects demoted.
    std::function<std::vector<SimplexSolver::Constraint>(SimplexSolver&, V x, V y, V z)> build;
    // Expected values once build has run. A variable that the case never constrains is expected at
    // 0.
    double x, y, z;
};

// Every constraint is written as a sum of coefficient times variable, plus a constant, compared
// with 0. Constants therefore carry the opposite sign of the wanted value, and >= or <= applies to
// the whole sum.
TEST(SimplexSolverTest, SolvesEachSystem) {
    const std::vector<Case> cases = {
        {"required equalities",
         [](SimplexSolver& s, V x, V y, V z) {
             // x - 10 = 0 gives x = 10. The next two lines build on it: y = 2 * 10 + 5 = 25 and z
             // = 10 + 25 = 35.
             s.add({{x, 1}}, -10, Relation::equal, kReq);
             s.add({{y, 1}, {x, -2}}, -5, Relation::equal, kReq);  // y = 2x + 5
             s.add({{z, 1}, {x, -1}, {y, -1}}, 0, Relation::equal, kReq);
             return std::vector<SimplexSolver::Constraint>{};
         },
         10, 25, 35},
        {"the stronger of two wishes wins; an unconstrained variable stays 0",
         [](SimplexSolver& s, V x, V, V) {
             // The weaker wish goes in first, so the stronger one has to displace a value already
             // reached. Neither is required, so losing does not count as demotion and no handle is
             // returned.
             s.add({{x, 1}}, -200, Relation::equal, kWeak);
             s.add({{x, 1}}, -100, Relation::equal, kStrong);
             return std::vector<SimplexSolver::Constraint>{};
         },
         100, 0, 0},
        {"a required bound beats a wish, a wish inside its bound holds",
         [](SimplexSolver& s, V x, V y, V) {
             // x may not go below 50, so the wish for 10 gets the nearest allowed value, 50. For y
             // the bound is an upper one, 10 lies inside it, and even a weak wish is met exactly.
             s.add({{x, 1}}, -50, Relation::greaterThanOrEqual, kReq);
             s.add({{x, 1}}, -10, Relation::equal, kStrong);
             s.add({{y, 1}}, -50, Relation::lessThanOrEqual, kReq);
             s.add({{y, 1}}, -10, Relation::equal, kWeak);
             return std::vector<SimplexSolver::Constraint>{};
         },
         50, 10, 0},
        {"edges and a size: right − left = width",
         [](SimplexSolver& s, V left, V width, V right) {
             // The parameters are named for their role here, but they are still x, y and z in
             // order, so the expected width is the middle number: 380 - 20 = 360.
             s.add({{right, 1}, {left, -1}, {width, -1}}, 0, Relation::equal, kReq);
             s.add({{left, 1}}, -20, Relation::equal, kReq);
             s.add({{right, 1}}, -380, Relation::equal, kReq);
             s.add({{width, 1}}, 0, Relation::equal, kMedium);  // the natural size gives way
             return std::vector<SimplexSolver::Constraint>{};
         },
         20, 360, 380},
        {"two required values for one variable: the later is kept just below required",
         [](SimplexSolver& s, V x, V, V) {
             s.add({{x, 1}}, -10, Relation::equal, kReq);
             // The second value cannot hold beside the first, so its handle is the one reported as
             // demoted, and x stays at 10.
             return std::vector{s.add({{x, 1}}, -20, Relation::equal, kReq)};
         },
         10, 0, 0},
        {"sizes that cannot add up (the set that broke the toolkit's solver)",
         [](SimplexSolver& s, V a, V b, V total) {
             s.add({{total, 1}}, -100, Relation::equal, kReq);
             s.add({{a, 1}, {b, 1}, {total, -1}}, 0, Relation::equal, kReq);
             s.add({{a, 1}}, -80, Relation::greaterThanOrEqual, kReq);
             // With a + b = 100 and a >= 80, b can reach at most 20, so b >= 40 is demoted. It
             // still pulls as far as it can, which fixes b at 20 and a at 80.
             return std::vector{s.add({{b, 1}}, -40, Relation::greaterThanOrEqual, kReq)};
         },
         80, 20, 100},
        {"a redundant required equality is no conflict",
         [](SimplexSolver& s, V x, V y, V) {
             s.add({{x, 1}, {y, -1}}, 0, Relation::equal, kReq);
             s.add({{y, 1}}, -7, Relation::equal, kReq);
             // Twice the first equation, so it adds nothing new. The line after it also follows
             // already, from x = y and y = 7.
             s.add({{x, 2}, {y, -2}}, 0, Relation::equal, kReq);
             s.add({{x, 1}}, -7, Relation::equal, kReq);
             return std::vector<SimplexSolver::Constraint>{};
         },
         7, 7, 0},
        {"a wish against a required wall: a medium stay loses to a hugging priority",
         [](SimplexSolver& s, V x, V y, V) {
             s.add({{x, 1}}, 0, Relation::greaterThanOrEqual, kReq);
             s.add({{x, 1}}, -30, Relation::equal, kMedium);
             // 250 cubed is 15,625,000, far above the medium 1,000, so x settles at 42 and not 30.
             // The required y = 0.5x then gives 21.
             s.add({{x, 1}}, -42, Relation::equal, 250.0 * 250 * 250);
             s.add({{y, 1}, {x, -0.5}}, 0, Relation::equal, kReq);
             return std::vector<SimplexSolver::Constraint>{};
         },
         42, 21, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new solver for each case, so no constraint or variable carries over from the row
        // before.
        SimplexSolver solver;
        const V x = solver.newVariable(), y = solver.newVariable(), z = solver.newVariable();
        const auto demoted = c.build(solver, x, y, z);
        EXPECT_NEAR(solver.value(x), c.x, 1e-6);
        EXPECT_NEAR(solver.value(y), c.y, 1e-6);
        EXPECT_NEAR(solver.value(z), c.z, 1e-6);
        for (auto constraint : demoted) EXPECT_TRUE(solver.demoted(constraint));
        EXPECT_EQ(solver.exhausted(), 0u);
    }
}

// The steps share one solver and each starts from the state the last one left, so their order
// matters.
TEST(SimplexSolverTest, FollowsChangesOneAtATime) {
    SimplexSolver s;
    const V x = s.newVariable(), y = s.newVariable();
    const auto pin = s.add({{x, 1}}, -10, Relation::equal, kReq);
    const auto wish = s.add({{x, 1}}, -20, Relation::equal, kWeak);
    s.add({{y, 1}, {x, -1}}, -5, Relation::equal, kReq);  // y = x + 5
    // The required pin holds x at 10 against the weak wish for 20, so y = 10 + 5.
    EXPECT_DOUBLE_EQ(s.value(y), 15);
    s.remove(pin);  // the weak wish takes over, the dependent follows
    EXPECT_NEAR(s.value(x), 20, 1e-9);
    EXPECT_NEAR(s.value(y), 25, 1e-9);
    // The new constant has the same sign convention as in add(): -33 means x = 33, hence y = 38
    // below.
    EXPECT_TRUE(s.setConstant(wish, -33));  // changed in place
    EXPECT_NEAR(s.value(y), 38, 1e-9);

    // A conflict that goes away: the demoted constraint holds again once its rival left.
    const auto first = s.add({{x, 1}}, -1, Relation::equal, kReq);
    // The constraint already installed keeps its rank and the newcomer is demoted, so x is 1. The
    // weak wish for 33 is still present throughout.
    const auto second = s.add({{x, 1}}, -2, Relation::equal, kReq);
    EXPECT_FALSE(s.demoted(first));
    EXPECT_TRUE(s.demoted(second));
    EXPECT_NEAR(s.value(x), 1, 1e-9);
    s.remove(first);
    // The value is 2 and not 33: the formerly demoted constraint outranks the weak wish once its
    // rival is gone.
    EXPECT_NEAR(s.value(x), 2, 1e-9);
    EXPECT_TRUE(s.setConstant(second, -3));  // a required one re-added: no longer in conflict
    EXPECT_FALSE(s.demoted(second));
    EXPECT_NEAR(s.value(x), 3, 1e-9);
}

TEST(SimplexSolverTest, EditVariableFollowsSuggestionsWithinBounds) {
    SimplexSolver s;
    const V x = s.newVariable(), half = s.newVariable();
    s.add({{x, 1}}, 0, Relation::greaterThanOrEqual, kReq);
    s.add({{x, 1}}, -100, Relation::lessThanOrEqual, kReq);
    s.add({{half, 2}, {x, -1}}, 0, Relation::equal, kReq);
    // The edit starts at the given value: x = 40 lies within 0 to 100, and 2 * half = x makes half
    // 20.
    ASSERT_TRUE(s.addEdit(x, kStrong, 40));
    EXPECT_NEAR(s.value(half), 20, 1e-9);
    // Pairs of suggested and resulting x. 150 stops at the upper bound and -5 at the lower one;
    // the 60 after that shows x coming free of the bound, and the second 60 repeats a value with
    // nothing to change.
    const std::vector<std::pair<double, double>> suggestions = {{50, 50}, {150, 100}, {-5, 0}, {60, 60}, {60, 60}};
    for (auto [suggested, expected] : suggestions) {
        SCOPED_TRACE(suggested);
        // A suggestion outside the bounds is still accepted; the required bounds decide where x
        // ends up.
        ASSERT_TRUE(s.suggest(x, suggested));
        EXPECT_NEAR(s.value(x), expected, 1e-9);
        EXPECT_NEAR(s.value(half), expected / 2, 1e-9);
    }
    s.removeEdit(x);
    // Without its edit, x can no longer be suggested a value, and the call reports that by
    // returning false.
    EXPECT_FALSE(s.suggest(x, 1));
    EXPECT_EQ(s.exhausted(), 0u);
}

TEST(SimplexSolverTest, RefusesInputItCannotUse) {
    SimplexSolver s;
    const V x = s.newVariable();
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    // 0 is the handle for a refused constraint. The lines below do the same for a NaN coefficient,
    // a NaN strength and a strength of zero.
    EXPECT_EQ(s.add({{x, 1}}, inf, Relation::equal, kReq), 0u);
    EXPECT_EQ(s.add({{x, nan}}, 0, Relation::equal, kReq), 0u);
    EXPECT_EQ(s.add({{x, 1}}, 0, Relation::equal, nan), 0u);
    EXPECT_EQ(s.add({{x, 1}}, 0, Relation::equal, 0), 0u);
    EXPECT_EQ(s.add({{x + 4000, 1}}, 0, Relation::equal, kReq), 0u);  // not a variable of this solver
    // A valid but weak constraint after the refusals: it could not bring x to 4 if a refused
    // required x = 0 had been left behind.
    const auto c = s.add({{x, 1}}, -4, Relation::equal, kWeak);
    // A refused constant leaves the old one in force, so x is still 4.
    EXPECT_FALSE(s.setConstant(c, nan));
    EXPECT_NEAR(s.value(x), 4, 1e-9);
    // Nothing to solve for: "0 = 0" holds, "0 = 1" is kept below required.
    EXPECT_FALSE(s.demoted(s.add({}, 0, Relation::equal, kReq)));
    EXPECT_TRUE(s.demoted(s.add({}, 1, Relation::equal, kReq)));
    EXPECT_EQ(s.exhausted(), 0u);
}

// One "screen": a column of `n` rows placed below each other in a 375-wide window, each with a
// required width, a medium natural height and a weak top; returns its variables.
std::vector<V> addScreen(SimplexSolver& s, int n) {
    std::vector<V> vars;
    // 0 stands for "no row above yet", which relies on newVariable() never handing out 0.
    V above = 0;
    for (int i = 0; i < n; ++i) {
        const V left = s.newVariable(), top = s.newVariable(), width = s.newVariable(), height = s.newVariable();
        s.add({{width, 1}}, 0, Relation::greaterThanOrEqual, kReq);
        s.add({{height, 1}}, 0, Relation::greaterThanOrEqual, kReq);
        s.add({{left, 1}}, -16, Relation::equal, kReq);
        // left + width is the right edge, 375 - 16 = 359. With left at 16 the width becomes 343.
        s.add({{left, 1}, {width, 1}}, -359, Relation::equal, kReq);
        s.add({{height, 1}}, -44, Relation::equal, kMedium);
        if (above)
            s.add({{top, 1}, {above, -1}}, -52, Relation::equal, kReq);  // 8 below the one above
        else
            s.add({{top, 1}}, -20, Relation::equal, 999.0 * 999 * 999);
        // Pulls every row towards 0 and has to lose: to the required spacing in the lower rows and
        // to the much heavier top of 20 in the first.
        s.add({{top, 1}}, 0, Relation::equal, kWeak);
        above = top;
        // Four variables per row in this order, so the top of row i is at index 4 * i + 1. The
        // callers count on it.
        vars.insert(vars.end(), {left, top, width, height});
    }
    return vars;
}

TEST(SimplexSolverTest, WhatAScreenAddedGoesWithIt) {
    SimplexSolver s;
    const auto kept = addScreen(s, 3);
    // Baseline taken with the first screen in place; each trip must return to exactly these
    // counts, so a single leftover row shows up at once.
    const size_t rows = s.rowCount(), constraints = s.constraintCount(), variables = s.variableCount();
    for (int trip = 0; trip < 200; ++trip) {
        const auto screen = addScreen(s, 12);
        // Top of the last of the twelve rows: 20 + 11 * 52 = 592.
        ASSERT_NEAR(s.value(screen[4 * 11 + 1]), 20 + 11 * 52, 1e-6) << "trip " << trip;
        // addScreen keeps no constraint handles, so removing the variables is the only way its
        // constraints can go.
        for (V v : screen) s.removeVariable(v);
        ASSERT_EQ(s.rowCount(), rows) << "trip " << trip;
        ASSERT_EQ(s.constraintCount(), constraints);
        ASSERT_EQ(s.variableCount(), variables);
    }
    // The first screen has to come through all the trips unmoved: its third row is still at 20 + 2
    // * 52 = 124.
    EXPECT_NEAR(s.value(kept[4 * 2 + 1]), 20 + 2 * 52, 1e-6);
    for (V v : kept) s.removeVariable(v);
    EXPECT_EQ(s.rowCount(), 0u);
    EXPECT_EQ(s.constraintCount(), 0u);
    EXPECT_EQ(s.exhausted(), 0u);
}

// Seeded random systems over few variables with coarse constants, so that conflicts, redundancy
// and degenerate ties are common: every constraint installed as required holds, none loops.
TEST(SimplexSolverTest, RandomSystemsKeepEveryRequiredConstraint) {
    // The seed is fixed and numbers are drawn with a plain remainder instead of a library
    // distribution, so a failing system number can be reproduced.
    std::mt19937 random(42);
    const Relation relations[] = {Relation::equal, Relation::lessThanOrEqual, Relation::greaterThanOrEqual};
    // kReq is listed twice, making two in five constraints required on average, enough for them to
    // clash often.
    const double strengths[] = {kReq, kReq, kStrong, kMedium, kWeak};
    for (int system = 0; system < 300; ++system) {
        SCOPED_TRACE("system " + std::to_string(system));
        SimplexSolver s;
        std::vector<V> vars;
        for (int i = 0; i < 5; ++i) vars.push_back(s.newVariable());
        struct Added {
            SimplexSolver::Constraint id;
            std::vector<SimplexSolver::Term> terms;
            double constant;
            Relation relation;
            // Whether the constraint was installed as required and not demoted when it was added;
            // only such constraints are checked.
            bool required;
        };
        std::vector<Added> added;
        for (int step = 0; step < 40; ++step) {
            if (!added.empty() && random() % 4 == 0) {
                const size_t at = random() % added.size();
                s.remove(added[at].id);
                // Kept in step with the solver, so that a removed constraint is no longer expected
                // to hold.
                added.erase(added.begin() + long(at));
                continue;
            }
            std::vector<SimplexSolver::Term> terms;
            // One to three terms with coefficients from -2 to 2. Zero coefficients and repeated
            // variables are possible, so a constraint may cancel down to a bare constant.
            for (int t = 0, n = 1 + int(random() % 3); t < n; ++t)
                terms.push_back({vars[random() % vars.size()], double(int(random() % 5) - 2)});
            const double constant = double(int(random() % 7) - 3) * 10;
            const Relation relation = relations[random() % 3];
            const double strength = strengths[random() % 5];
            const auto id = s.add(terms, constant, relation, strength);
            ASSERT_NE(id, 0u);
            added.push_back({id, terms, constant, relation, strength >= kReq && !s.demoted(id)});
            // Checks all the survivors after each addition, not just the newcomer, because making
            // room for a new constraint can move variables that older ones depend on.
            for (const Added& a : added) {
                if (!a.required) continue;
                double sum = a.constant;
                for (const auto& term : a.terms) sum += term.coefficient * s.value(term.variable);
                // An equality may miss by 1e-6 on either side, an inequality only on its forbidden
                // side.
                const bool kept = a.relation == Relation::equal             ? std::fabs(sum) <= 1e-6
                                  : a.relation == Relation::lessThanOrEqual ? sum <= 1e-6
                                                                            : sum >= -1e-6;
                EXPECT_TRUE(kept) << "step " << step << ": " << sum;
            }
        }
        EXPECT_EQ(s.exhausted(), 0u);
        // The constraints still installed must go with the variables, leaving the solver empty.
        for (V v : vars) s.removeVariable(v);
        EXPECT_EQ(s.rowCount(), 0u);
        EXPECT_EQ(s.constraintCount(), 0u);
    }
}

}  // namespace
}  // namespace vemo::test
