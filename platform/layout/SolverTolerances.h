#pragma once
// Every tolerance of the layout's simplex solver (SimplexSolver and its tableau), in one place.
// Each is relative to the sizes it is compared with, but for feasibility and the step slack, which
// are absolute in a row's units (each constraint's row is scaled so that its largest coefficient
// is 1, and the covered values stay below 1e6). From the finest to the coarsest:
//
//   kRounding (1e-13)   a cell that cancels to this share of the largest magnitude added into it is
//                       0. Rounding is about 1e-16 of that per operation: room for 1000 of them.
//   kCostCancelled      a reduced cost summed over the objective's levels is 0 when this small next
//     (1e-12)           to the sum of its terms' magnitudes.
//   kPivot (1e-10)      no pivot is taken on a cell at or below this share of its row's largest cell,
//                       wherever a pivot is chosen: a new row's variable subject, the primal and
//                       dual ratio tests, a marker taken out, an artificial row's last step (a new
//                       row's own slack, in no other row, is solved for whatever its row's cells).
//                       1e3 × kRounding: a pivot multiplies its row's rounding by at most 1e10, still
//                       below 1e-3 of it.
//   kSafePivot (1e-6)   the primal simplex defers a candidate whose pivot is below this share of its
//                       row's largest cell while another candidate has a larger one, and takes the
//                       largest of the deferred only when none is left and its cost is more than
//                       rounding (kRemnant, each level's cell next to its own level: a cost of 5.9
//                       from a level of 15625 is no rounding beside one of 1e9 whose cells are 200,
//                       and leaving it left an error 67 times the least) or its step stays within
//                       kCoveredValue; a marker taken out and Bland's rule among the rows that
//                       bound a step prefer a pivot of at least this share, and a row entering at
//                       0 is solved for a restricted symbol only through one (else for a dummy). A
//                       chain of views each a third of the last makes real cells of 3e-10, and a
//                       pivot on one multiplies the tableau by 1e10 (rows of 1e17 seen, then a
//                       fresh solve cut short); one taken for a cost of rounding was undone by the
//                       next steps (cycling).
//   kConflict (1e-9)    a required row that keeps nothing to solve for holds (is redundant) when its
//                       constant is at most this share of its terms (1 + |constant| + Σ |cell ×
//                       value|, the larger at the values it started from and at those it reaches:
//                       the rounding of the way is of that size); beyond it the constraint
//                       conflicts, and so does one whose leftover, moved out of the values, leaves
//                       another required one off by more than kSound of its terms. Two orders below
//                       kSound: what is taken as holding passes every check. A cell of a row
//                       that enters holding (through its artificial variable) cancelled to this
//                       share of what was added into it is rounding too: the row is not solved for it.
//                       A row written through required equalities (their dummies' cells in it) may
//                       also be off by kRounding per unit of those cells: the rounding of theirs it
//                       carries (a pair 1e-5 from parallel pins a variable only to 8e4 times theirs).
//   kSound (1e-8)       a constraint is off when its residual is beyond this share of its terms (its
//                       slack or error below 0 by that and by kFeasible); an operation that leaves one
//                       off makes the tableau again. The contract (1e-7) is ten times this.
//   kPriced (1e-6)      a level's prices off its reduced costs by this share of the level's size make
//                       the tableau again. Pivots on the small cells of a chain of fractions leave
//                       1e-8 to 1e-7 of it in the prices of 40 views and more, which moves an optimum by
//                       no more than that share, far below the contract's 1e-5; rounding gone wrong
//                       (a real reduced cost taken for rounding, an optimum 844 off) is far beyond it.
//   kHarrisSlack (1e-9) how far below 0 a primal step may leave a restricted row, so that among the
//                       rows that bound a step alike a pivot is chosen by its size, not by rounding.
//   kPassedSlack (1e-8) how far below 0 a primal step may leave a row whose cell is too small to pivot
//                       on; a step that would leave it further is not taken (the candidate waits).
//   kFeasible (1e-7)    a restricted row's constant this far below 0 is infeasible (the dual simplex
//                       takes it; above it, a constraint's slack or error holds); an artificial row's
//                       value is compared with kConflict instead.
//   kSuspectPivot, kSuspectSize   a pivot below 1e-3 of its row's size, or a row whose cells went
//                       beyond 1e3, may have multiplied rounding: the tableau is checked (kSound).
//   kSubjectShare (0.1) a new row is solved for a variable whose cell is at least this share of the
//                       largest variable's (and pivotable: kPivot against every cell of the row).
//   kCoveredValue (1e6) the values covered: a candidate whose reduced cost is rounding next to the
//                       objective's levels (kRemnant) is still taken through a pivot below
//                       kSafePivot when its step stays within this (a real cost may be that small
//                       next to its own level's cells); a step beyond it is rounding's.

namespace plat::layout::tolerance {

constexpr double kRounding = 1e-13;
constexpr double kCostCancelled = 1e-12;
constexpr double kPivot = 1e-10;
constexpr double kSafePivot = 1e-6;
constexpr double kConflict = 1e-9;
constexpr double kSound = 1e-8;
constexpr double kPriced = 1e-6;
constexpr double kHarrisSlack = 1e-9;
constexpr double kPassedSlack = 1e-8;
constexpr double kFeasible = 1e-7;
constexpr double kSuspectPivot = 1e-3;
constexpr double kSuspectSize = 1e3;
constexpr double kSubjectShare = 0.1;
constexpr double kCoveredValue = 1e6;
// A candidate no row bounds is rounding when its reduced cost is this small next to the
// objective's levels' sizes (it is bounded below by 0, so a real one always has a bounding row);
// one whose pivot is below kSafePivot, when each of its cells is this small next to its level's.
constexpr double kRemnant = 1e-9;

static_assert(kRounding < kCostCancelled && kCostCancelled < kPivot && kPivot <= kConflict && kConflict < kSound);
static_assert(kPivot < kSafePivot && kSafePivot < kSuspectPivot);
static_assert(kHarrisSlack < kPassedSlack && kPassedSlack < kFeasible);
static_assert(kSound < kPriced);

}  // namespace plat::layout::tolerance
