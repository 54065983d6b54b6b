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

// A marker that stands in no row (a redundant constraint left nothing) is out already.
TEST(SolverTableauTest, AMarkerThatStandsNowhereIsOut) {
    SolverTableau tableau;
    EXPECT_TRUE(tableau.removeFromBasis(symbol(7, plat::layout::kSlackSymbol)));
}

}  // namespace
}  // namespace vemo::test
