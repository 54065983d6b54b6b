// The simplex solver's tableau on rows made by hand: what it does where a pivot would be too small
// to take.

#include <gtest/gtest.h>

#include "platform/layout/SolverTableau.h"

namespace vemo::test {
namespace {

using plat::layout::SolverRow;
using plat::layout::SolverSymbol;
using plat::layout::SolverTableau;

constexpr SolverSymbol symbol(uint64_t tick, int kind) { return (tick << 2) | SolverSymbol(kind); }

// "x = 5 + s + 1e-12·m": a removed constraint's marker m stands only in a cell too small to pivot
// on. Taking it out must fail and leave the cell (the solver then makes its tableau again without
// the constraint); erasing the cell would leave the constraint in force.
TEST(SolverTableauTest, AMarkerOnlyInCellsTooSmallToPivotOnStaysWhereItIs) {
    const SolverSymbol x = symbol(1, plat::layout::kExternalSymbol);
    const SolverSymbol s = symbol(2, plat::layout::kSlackSymbol);
    const SolverSymbol m = symbol(3, plat::layout::kSlackSymbol);
    SolverTableau tableau;
    SolverRow row;
    row.constant = 5;
    row.add(x, -1);
    row.add(s, 1);
    row.add(m, 1e-12);
    tableau.enter(row, x);
    ASSERT_NE(tableau.row(x), nullptr);
    EXPECT_FALSE(tableau.removeFromBasis(m));
    EXPECT_EQ(tableau.row(x)->coefficientOf(m), 1e-12);
    EXPECT_EQ(tableau.value(x), 5);
}

// "s = 1 − 1e-7·e + z" with e's reduced cost 1e-10 of the objective's size (rounding): e is the only
// candidate and only a pivot of 1e-7 of its row bounds it. Taking it multiplies the row by 1e7 for
// nothing, and the next steps undid such pivots until the budget ran out (a call of minutes in a
// window of 50 views): the objective is optimal as it stands.
TEST(SolverTableauTest, ARoundingCostTakesNoSmallPivot) {
    const SolverSymbol s = symbol(1, plat::layout::kSlackSymbol);
    const SolverSymbol e = symbol(2, plat::layout::kErrorSymbol);
    const SolverSymbol z = symbol(3, plat::layout::kExternalSymbol);
    const SolverSymbol a = symbol(4, plat::layout::kErrorSymbol);
    SolverTableau tableau;
    SolverRow row;
    row.constant = 1;
    row.add(s, -1);
    row.add(e, -1e-7);
    row.add(z, 1);
    tableau.enter(row, s);
    tableau.objective().hold(1);
    tableau.objective().add(1, a, 1e6);
    tableau.objective().add(1, e, -1e-4);
    EXPECT_TRUE(tableau.optimize());
    EXPECT_TRUE(tableau.basic(s));
    EXPECT_FALSE(tableau.basic(e));
    EXPECT_EQ(tableau.value(s), 1);
}

// "art = 2·e + f" holds already (a constraint implied by those present), e costing 1 and f nothing:
// it enters on f (cost 0 per unit of its cell), the objective optimal as it stands. On e, the
// larger cell, f's reduced cost would fall to −0.5 and a second pivot bring f in and e out again;
// at every such row of a long list such pivots, through small cells, multiplied a row's rounding
// until its real cells went.
TEST(SolverTableauTest, ARowThatHoldsEntersWhereTheObjectiveStaysOptimal) {
    const SolverSymbol e = symbol(1, plat::layout::kErrorSymbol);
    const SolverSymbol f = symbol(2, plat::layout::kErrorSymbol);
    const SolverSymbol marker = symbol(3, plat::layout::kDummySymbol);
    const SolverSymbol art = symbol(4, plat::layout::kSlackSymbol);
    SolverTableau tableau;
    tableau.objective().hold(1);
    tableau.objective().add(1, e, 1);
    SolverRow row;
    row.add(e, 2);
    row.add(f, 1);
    ASSERT_TRUE(tableau.enterArtificially(row, marker, art, SolverTableau::Terms{}));
    EXPECT_TRUE(tableau.optimize());
    EXPECT_TRUE(tableau.basic(f));
    EXPECT_EQ(tableau.pivots(), 1u);
}

// A marker that stands in no row (a redundant constraint left nothing) is out already.
TEST(SolverTableauTest, AMarkerThatStandsNowhereIsOut) {
    SolverTableau tableau;
    EXPECT_TRUE(tableau.removeFromBasis(symbol(7, plat::layout::kSlackSymbol)));
}

}  // namespace
}  // namespace vemo::test
