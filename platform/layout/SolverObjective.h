#pragma once
// The simplex solver's objective (internal to SimplexSolver), kept one row per strength level: the
// objective is Σ strength × row, each row the errors of that strength's constraints in their
// caller's units. A strength's row holds nothing of another's, so a weak wish is never rounding
// next to a heavy one (a strength of 1 beside a demoted 1e9), and when a strength's last
// constraint goes its row goes with whatever rounding its removals left. A symbol's reduced cost
// is summed over the levels from their cells that are not rounding. Pure code; one thread at a time.

#include <cstddef>
#include <vector>

#include "platform/layout/SolverRow.h"

namespace plat::layout {

class SolverObjective {
public:
    // Adds coefficient × symbol, or factor × row, to the row of `strength`.
    void add(double strength, SolverSymbol symbol, double coefficient);
    void add(double strength, const SolverRow& row, double factor);
    // A constraint with errors at `strength` came or went; the last one going takes the row.
    void hold(double strength);
    void release(double strength);
    // Takes out rows that no constraint holds (left by an attempt that failed).
    void prune();

    void substitute(SolverSymbol symbol, const SolverRow& definition);
    void erase(SolverSymbol symbol);
    bool empty() const { return levels_.empty(); }
    // The levels, heaviest first: each one's strength and row.
    size_t levels() const { return levels_.size(); }
    double strength(size_t level) const { return levels_[level].strength; }
    const SolverRow& row(size_t level) const { return levels_[level].row; }
    // Σ strength × constant.
    double value() const;
    // The symbol's reduced cost (0 when it is rounding next to its terms).
    double reducedCost(SolverSymbol symbol) const;
    // Among the restricted symbols but those of `skipped` whose reduced cost is negative beyond
    // rounding, the one whose cost is the most negative, or by Bland's rule the lowest; 0 when
    // there is none. `variable`, when given (0 on the way in), gets in the same walk the variable
    // (unrestricted: it moves either way) but those of `skipped` of the largest reduced cost beyond
    // rounding either side of 0, the lowest of equal ones. A variable stands here only once a
    // constraint that held it went, taking the variable's row out of the basis.
    SolverSymbol entering(const std::vector<SolverSymbol>& skipped, bool bland, SolverSymbol* variable = nullptr) const;
    // Whether moving `symbol` up lowers the objective by its cells, every cell counted: the reduced
    // cost takes a level's cell as 0 where it is rounding next to the level's largest, and times a
    // long step such a cell of a heavy level may outweigh a light level's cost.
    bool falls(SolverSymbol symbol) const;
    // Whether a reduced cost of `cost` is rounding next to the levels' sizes (what a cancelled
    // weight may leave).
    bool remnant(double cost) const;
    // Whether the symbol's cells are rounding next to their own levels' sizes, each level judged
    // apart (kRemnant): a light level's real cost is not rounding next to a heavy level's size.
    bool remnant(SolverSymbol symbol) const;
    // Whether a cell changed since `settle` (when the objective was found optimal): an objective
    // that did not change is optimal still, whatever happened to the other rows.
    bool changed() const { return changed_; }
    void settle() { changed_ = false; }

private:
    struct Level {
        double strength = 0;
        size_t count = 0;
        SolverRow row;
        mutable double largest = -1;  // the row's largest cell, when known
    };
    // A cell of the level at or below this is rounding: next to the row's largest cell now, as
    // well as next to what went into the cell (a weak level's row may have met cells of 1e10 that
    // went again; its real cells of 1e-4 beside others of 1 stay real).
    static double floor(const Level& l);
    Level& level(double strength);
    // The reduced cost and the sum of its terms' magnitudes.
    std::pair<double, double> cost(SolverSymbol symbol) const;

    std::vector<Level> levels_;  // heaviest first
    bool changed_ = true;
};

}  // namespace plat::layout
