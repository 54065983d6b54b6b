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
    // Adds factor × other. When given, `made` gets the cells of `other` that made a cell here, and
    // `gone` those whose addition left a cell here rounding, so that it went.
    void add(const SolverRow& other, double factor, std::vector<const Cell*>* made = nullptr,
             std::vector<const Cell*>* gone = nullptr);
    void scale(double factor);
    // "0 = … + a·symbol + …" becomes "symbol = …".
    void solveFor(SolverSymbol symbol);
    // "lhs = … + a·rhs + …" becomes "rhs = …".
    void solveFor(SolverSymbol lhs, SolverSymbol rhs);
    // Replaces `symbol` by `definition` (which does not hold it); true when it stood here. `made` and
    // `gone` as for `add` (`symbol` is not in `gone`); `spare` as for SolverCells::merge.
    bool substitute(SolverSymbol symbol, const SolverRow& definition, std::vector<const Cell*>* made = nullptr,
                    std::vector<const Cell*>* gone = nullptr, SolverCells* spare = nullptr);
    // The same, with what it changed in `changes` (emptied first) and `spare` the merge's storage.
    bool substitute(SolverSymbol symbol, const SolverRow& definition, Changes& changes, SolverCells& spare);

private:
    // Adds factor × other's cells, dropping `dropped`'s own cell (0: none) in the same pass, into
    // `spare`'s storage (a local one when null) that then holds what these held.
    void merge(const SolverRow& other, double factor, SolverSymbol dropped, Changes* changes, SolverCells* spare);
    // As merge, naming what it changed by pointer.
    void merge(const SolverRow& other, double factor, SolverSymbol dropped, std::vector<const Cell*>* made,
               std::vector<const Cell*>* gone, SolverCells* spare);
};

}  // namespace plat::layout
