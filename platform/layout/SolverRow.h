#pragma once
// One row of the simplex solver's tableau (internal to SimplexSolver): "basic = constant + Σ cell ×
// symbol", a row being made "0 = …". Besides its cells a row keeps its size: the largest magnitude
// that was added into one of its cells, in the row's current units (a division by a pivot divides
// it too). Rounding is relative to what was added up, not to what is left: a cell that cancels to
// less than 1e-12 of its two addends goes, and a cell at or below 1e-13 of its row's size is
// rounding left by cancellations (no pivot on it, substituting it substitutes nothing, adding the
// row to another adds none of it: rounding stays where it was made). Pure code; one thread at a time.

#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace plat::layout {

using SolverSymbol = uint64_t;  // kind in the low two bits

// Symbol kinds: a variable (unrestricted), a slack or an error (restricted to ≥ 0), a dummy
// (stays 0: marks a required equality).
enum SolverSymbolKind : int { kExternalSymbol = 0, kSlackSymbol = 1, kErrorSymbol = 2, kDummySymbol = 3 };
inline int kindOf(SolverSymbol symbol) { return int(symbol & 3); }
inline bool restricted(SolverSymbol symbol) { return kindOf(symbol) == kSlackSymbol || kindOf(symbol) == kErrorSymbol; }

struct SolverRow {
    // A sum this small next to its two addends is rounding left from cancelled terms: the cell is 0.
    static constexpr double kCancelled = 1e-12;
    // A cell this small next to the row's size is rounding left by cancellations: 0. Rounding is
    // about 1e-16 of the size per operation on a cell, so this leaves room for 1000 operations on
    // one cell; the size stays at what passed through the row (a pivot on 0.005 beside 200 adds
    // cells of 4e4 that cancel again), so a real cell of 1e-6 next to a size of 1e5 must stay real.
    static constexpr double kRounding = 1e-13;
    // A pivot must be larger than this next to the row's largest cell now (besides not rounding):
    // a pivot multiplies the row by its inverse, and a smaller one would make rounding of the
    // row's other cells into real values.
    static constexpr double kPivot = 1e-9;

    double constant = 0;
    double size = 0;
    std::unordered_map<SolverSymbol, double> cells;

    bool rounding(double coefficient) const { return std::fabs(coefficient) <= kRounding * size; }
    bool pivotable(double coefficient) const { return pivotable(coefficient, largest()); }
    // The same for a row whose largest cell is `largest`, for a loop over its cells.
    bool pivotable(double coefficient, double largest) const {
        return !rounding(coefficient) && std::fabs(coefficient) > kPivot * largest;
    }
    // The largest cell's magnitude now.
    double largest() const;
    double coefficientOf(SolverSymbol symbol) const {
        auto it = cells.find(symbol);
        return it == cells.end() ? 0.0 : it->second;
    }
    void add(SolverSymbol symbol, double coefficient);
    void add(const SolverRow& other, double factor);
    void scale(double factor);
    // "0 = … + a·symbol + …" becomes "symbol = …".
    void solveFor(SolverSymbol symbol);
    // "lhs = … + a·rhs + …" becomes "rhs = …".
    void solveFor(SolverSymbol lhs, SolverSymbol rhs);
    // Replaces `symbol` by `definition`; true when it stood here (a rounding cell of it adds the
    // definition's constant alone: its value, which the symbol may have now).
    bool substitute(SolverSymbol symbol, const SolverRow& definition);
    // Takes out the cells that are rounding next to the size.
    void dropRounding();
};

}  // namespace plat::layout
