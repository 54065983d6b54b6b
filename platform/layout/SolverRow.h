#pragma once
// One row of the simplex solver's tableau (internal to SimplexSolver): "basic = constant + Σ cell ×
// symbol", a row being made "0 = …". Besides its cells a row keeps its size: the largest magnitude
// that was added into one of its cells, in the row's current units (a division by a pivot divides
// it too). Rounding is relative to what was added up, not to what is left: a cell that cancels to
// less than 1e-12 of its two addends goes, and a cell at or below 1e-11 of its row's size is
// rounding left by cancellations (no pivot on it, substituting it substitutes nothing, adding the
// row to another adds none of it: rounding stays where it was made). Pure code; one thread at a time.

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
    // A cell this small next to the row's size is rounding carried through eliminations: 0. Rounding
    // grows by about 1e-16 of the size per operation on a cell, and a row as made has coefficients
    // from its largest (1) down to its smallest, so this leaves room for 1e5 operations on one cell
    // and for coefficients 1e5 apart squared by eliminations.
    static constexpr double kRounding = 1e-11;
    // A pivot must be larger than this next to the row's largest cell now (besides not rounding):
    // a pivot multiplies the row by its inverse, and a smaller one would make rounding of the
    // row's other cells into real values.
    static constexpr double kPivot = 1e-9;

    double constant = 0;
    double size = 0;
    std::unordered_map<SolverSymbol, double> cells;

    bool rounding(double coefficient) const;
    bool pivotable(double coefficient) const;
    // The largest cell's magnitude now.
    double largest() const;
    double coefficientOf(SolverSymbol symbol) const;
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
