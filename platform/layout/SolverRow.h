#pragma once
// One row of the simplex solver's tableau (internal to SimplexSolver): "basic = constant + Σ cell ×
// symbol", a row being made "0 = …". Besides its value each cell keeps its size: the largest
// magnitude that was added into it, in the row's current units (a division by a pivot divides it
// too). Rounding is relative to what was added up, not to what is left: a cell that cancels to
// kRounding of its size goes as it cancels (no pivot on it, nothing carried from it), so a small
// cell that never met large ones stays real beside cells that did. The cells are kept by symbol
// (SolverCells): a walk over them meets the lowest symbol first. Pure code; one thread at a time.

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/layout/SolverCells.h"
#include "platform/layout/SolverTolerances.h"

namespace plat::layout {

// Symbol kinds: a variable (unrestricted), a slack or an error (restricted to ≥ 0), a dummy
// (stays 0: marks a required equality).
enum SolverSymbolKind : int { kExternalSymbol = 0, kSlackSymbol = 1, kErrorSymbol = 2, kDummySymbol = 3 };
inline int kindOf(SolverSymbol symbol) { return int(symbol & 3); }
inline bool restricted(SolverSymbol symbol) { return kindOf(symbol) == kSlackSymbol || kindOf(symbol) == kErrorSymbol; }

struct SolverRow {
    // A cell this small next to its size is rounding left by cancellations: 0.
    static constexpr double kRounding = tolerance::kRounding;
    // A pivot must be larger than this next to the row's largest cell now.
    static constexpr double kPivot = tolerance::kPivot;

    using Cell = SolverCells::Cell;
    // What adding a row into this one changed, by the added row's cells (their places in it,
    // lowest first): those that made a cell here, and those whose addition left a cell here
    // rounding, so that it went.
    struct Changes {
        std::vector<uint32_t, SolverStorage<uint32_t>> made, gone;
    };

    double constant = 0;
    // The largest size of its cells (what the rounding of a substitution into it is next to).
    double size = 0;
    SolverCells cells;

    // Whether `cell` cancelled to kConflict of what was added into it: the rounding of the rows
    // substituted into its row, however large next to the row's other cells.
    static bool cancelled(const Cell& cell) { return std::fabs(cell.value) <= tolerance::kConflict * cell.size; }
    // Whether `coefficient` is large enough next to the row's largest cell to pivot on.
    static bool pivotable(double coefficient, double largest) { return std::fabs(coefficient) > kPivot * largest; }
    bool pivotable(double coefficient) const { return pivotable(coefficient, largest()); }
    // The largest cell's magnitude now.
    double largest() const;
    double coefficientOf(SolverSymbol symbol) const {
        const Cell* cell = cells.find(symbol);
        return cell ? cell->value : 0.0;
    }
    void add(SolverSymbol symbol, double coefficient);
    // Adds factor × other.
    void add(const SolverRow& other, double factor);
    // The same, with what it changed in `changes` (written over).
    void add(const SolverRow& other, double factor, Changes& changes);
    void scale(double factor);
    // "0 = … + a·symbol + …" becomes "symbol = …".
    void solveFor(SolverSymbol symbol);
    // "lhs = … + a·rhs + …" becomes "rhs = …".
    void solveFor(SolverSymbol lhs, SolverSymbol rhs);
    // Replaces `symbol` by `definition` (which does not hold it); true when it stood here (when not,
    // nothing changes).
    bool substitute(SolverSymbol symbol, const SolverRow& definition);
    // The same, when it stood here with what it changed in `changes` (written over; `symbol`'s own
    // cell is not in `gone`) and the cells merged into `spare`'s storage, which then holds what the
    // row's cells held: substituting into row after row through one spare allocates no more once
    // it has grown.
    bool substitute(SolverSymbol symbol, const SolverRow& definition, Changes& changes, SolverCells& spare);

private:
    bool substitute(SolverSymbol symbol, const SolverRow& definition, Changes* changes, SolverCells* spare);
    // Adds factor × other's cells, dropping `dropped`'s own cell (0: none) in the same pass, noting
    // what it changed in `changes` when given, into `spare`'s storage (a local one when null, or when
    // it is these cells or other's) that then holds what these held.
    void merge(const SolverRow& other, double factor, SolverSymbol dropped, Changes* changes, SolverCells* spare);
};

}  // namespace plat::layout
