#pragma once
// The simplex solver's tableau (internal to SimplexSolver): its rows by basic symbol, the objective,
// and the pivots on them: a new row made basic, directly or through an artificial variable the dual
// simplex drives out, the primal simplex on the objective, the dual one after a constant moved, a
// marker taken out of the basis. A row keeps its place (a slot) while its basic symbol changes with pivots, and each
// symbol's column is the set of the places of the rows it stands in (kept as cells come and go), so
// that a pivot visits only those rows. Every choice among rows or cells that tie is made
// by the lowest symbol, never by the order they are stored in. Pure code; one thread at a time.
//
// Pivots (tolerances in SolverTolerances.h): none on a cell at or below kPivot of its row's
// largest; the primal simplex takes the candidate of the most negative reduced cost (Dantzig; one
// whose cost is negative only with a level's cells that are rounding next to that level's largest
// taken as 0 is passed over: the objective, every cell counted, would rise) and, among the rows
// that bound its step within kHarrisSlack, the largest pivot, deferring a candidate whose pivot is
// below kSafePivot of its row while another has one; once steps stop moving anything it takes
// Bland's rule for both (the lowest candidate, the lowest leaving row), so it cannot cycle; a
// variable out of the basis (a constraint that held it went) whose reduced cost is not 0 enters
// when no restricted candidate is left, moving the way its cost falls, and stays basic; the dual
// simplex takes the row furthest below 0 per unit of its length out (dual steepest edge) until as
// many of its pivots moved no price, then Bland's rule too. A budget is the last guard
// (`cutShort`). A pivot small next to its row's size or a row whose cells grew large may have
// multiplied rounding: `suspect` says so, for the solver to check the tableau against its
// constraints.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/layout/SolverColumn.h"
#include "platform/layout/SolverObjective.h"
#include "platform/layout/SolverRow.h"
#include "platform/layout/SolverTolerances.h"

namespace plat::layout {

class SolverTableau {
public:
    using Symbol = SolverSymbol;
    using Row = SolverRow;
    // Constants this close to 0 are 0 (feasibility, an artificial variable's value).
    static constexpr double kFeasibleEpsilon = tolerance::kFeasible;

    const Row* row(Symbol basic) const;
    bool basic(Symbol symbol) const { return places_.count(symbol) > 0; }
    // The symbol's value: its row's constant, 0 when it is not basic.
    double value(Symbol symbol) const;
    size_t rowCount() const { return places_.size(); }
    SolverObjective& objective() { return objective_; }
    const SolverObjective& objective() const { return objective_; }

    // Adds coefficient × symbol to a row being made, the symbol's row when it is basic.
    void addTerm(Row& row, Symbol symbol, double coefficient) const;
    // Makes `row` ("0 = …", `subject` in it) the row of `subject`.
    void enter(Row row, Symbol subject);
    // A constraint's terms in its row's units: what its residual is measured against is their size,
    // 1 + |constant| + Σ |coefficient × value| at the tableau's values now.
    struct Terms {
        double constant = 0;
        std::vector<std::pair<Symbol, double>> cells;
        // The rounding its row took from the required equalities it was written through: their
        // dummies' cells there times kRounding (each such constraint's terms are at least 1, and
        // its residual is rounding to kRounding of them). How far the values are pinned, however
        // small the constraint's own terms.
        double pinned = 0;
    };
    double size(const Terms& terms) const;
    // How far from 0 a row of `terms` that started at `start` may be and hold: kConflict of its
    // terms, or what it took from the required equalities it was written through (`pinned`).
    double holding(const Terms& terms, double start) const;

    // Adds `row` (no variable in it to solve for) through the artificial variable `art`, made 0 (to
    // `holding`: kConflict of the size of `terms`, the larger at the values it starts from and at
    // those it reaches, as the steps move the values and leave rounding of the larger, or what it
    // took from the required equalities it was written through) by the dual simplex
    // from the basis as it is (it costs nothing, so the prices stay optimal and only the rows it
    // leaves below 0 are repaired; it enters again only where nothing else can); false,
    // with the tableau as it was, when it cannot be. When the artificial variable stays basic at 0
    // (to that), its row enters on its largest restricted cell that can be pivoted on and is not
    // rounding (Row::cancelled), without what is left of its constant; else it is a required
    // equality redundant with others (its dummies and rounding): it is kept as the row of a dummy in
    // it (`marker`, the constraint's own, when there), so that it holds once the others go.
    bool enterArtificially(const Row& row, Symbol marker, Symbol art, const Terms& terms);
    // Takes `symbol` out of every row and the objective, with its own row when it is basic.
    void dropColumn(Symbol symbol);
    // Makes `marker` basic keeping the tableau feasible and drops its row (or its column, when it
    // stands in no row); false, with the tableau as it was, when it stands only in cells too small
    // to pivot on.
    bool removeFromBasis(Symbol marker);
    // The rows read with `marker` replaced by marker + delta (a constraint's constant moved), made
    // feasible again by the dual simplex and optimal by the primal one (the dual simplex passes over
    // pivots too small to take); false when a row stays infeasible (only required rows can make it
    // so: the move conflicts with them), and `stuck` names such rows.
    bool shift(Symbol marker, double delta);
    const std::vector<Symbol>& stuck() const { return stuck_; }
    // Optimizes the objective; false when cut short.
    bool optimize();
    // Everything out.
    void clear();

    // Whether an optimization was cut short (by the budget, or by a candidate no row bounds that is
    // more than rounding) since the last call; forgets it.
    bool cutShort() {
        const bool was = cutShort_;
        cutShort_ = false;
        return was;
    }
    // Pivots taken since the tableau was made, through clears (each row made basic, each exchange
    // of a basic symbol).
    size_t pivots() const { return pivots_; }
    // Whether a pivot since the last call may have multiplied rounding; forgets it.
    bool suspect() {
        const bool was = suspect_;
        suspect_ = false;
        return was;
    }

private:
    using Place = SolverColumn::Place;
    struct Slot {
        Symbol basic = 0;  // 0: free
        Row row;
    };
    struct Candidate {
        Symbol basic;
        const Row* row;
        double magnitude, constant;  // of its cell (negative), and its constant (at least 0)
    };
    // The places of the rows a symbol stands in, lowest first: each such row once, no other.
    using Column = SolverColumn;

    Row* find(Symbol basic);
    void insert(Symbol basic, Row row);
    Row extract(Symbol basic);
    // Notes that `symbol` was put in the row at `place`, or that its cell there went.
    void note(Symbol symbol, Place place);
    void forget(Symbol symbol, Place place);
    void substitute(Symbol symbol, const Row& row);
    void pivot(Symbol leaving, Symbol entering);
    void watch(const Row& row, double pivot);
    void leaveAtZero(Symbol basic, Symbol marker);
    Symbol leavingFor(Symbol entering, double direction, bool bland, bool& blocked);
    void dualOptimize();

    std::vector<Slot> slots_;
    std::vector<Place> free_;
    std::unordered_map<Symbol, Place> places_;  // each basic symbol's row
    std::unordered_map<Symbol, Column> columns_;
    SolverObjective objective_;
    Symbol artificial_ = 0;  // the artificial variable, while the dual simplex drives it out
    std::vector<Symbol> infeasible_;
    // The cells of a substituted row that made and took cells in another, for their columns, and
    // the column of each cell of that row once looked up.
    Row::Changes changes_;
    std::vector<Place> visiting_;  // the places a substitution visits
    std::vector<Column*> reached_;
    SolverCells spare_;  // storage for the rows' merges
    std::vector<Candidate> candidates_;  // leavingFor's, kept for their storage
    bool cutShort_ = false;
    std::vector<Symbol> stuck_;  // rows the last shift's dual simplex left infeasible
    bool suspect_ = false;
    size_t pivots_ = 0;
};

}  // namespace plat::layout
