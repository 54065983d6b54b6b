#include "platform/layout/SolverRow.h"

#include <algorithm>
#include <cmath>

namespace plat::layout {

namespace {

// Adds `value` into `cell`, made for it (its size the largest magnitude added in); false when what
// is left is rounding and the cell goes.
inline bool accumulate(SolverRow::Cell& cell, double value) {
    cell.value += value;
    cell.size = std::max(cell.size, std::fabs(value));
    return std::fabs(cell.value) > SolverRow::kRounding * cell.size;
}

// One pass over both rows, lowest symbol first, into storage presized for both, a branch for each
// of the three ways a step goes: a symbol only these have keeps its cell as it is (`dropped`'s
// goes), one only the added row has makes a cell of its product (when not 0), one both have adds
// the product in and keeps the cell only while it is more than rounding. The rows of a tableau
// share most of their symbols, so which way a step goes is mostly the way the last one went and
// the branches are foreseen; a pass with no branch waits at each step on the loads the last one's
// comparison chose (slower on rows of hundreds of cells). `made` and `gone` (when noted) are
// written into room for every cell of the added row. Returns the cells written.
template <bool kNote> size_t mergeCells(const SolverRow::Cell* mine, size_t mineCount, const SolverRow::Cell* theirs,
                                        size_t theirsCount, double factor, SolverSymbol dropped, SolverRow::Cell* out,
                                        uint32_t* made, size_t& madeCount, uint32_t* gone, size_t& goneCount,
                                        double& largest) {
    size_t i = 0, j = 0, k = 0, m = 0, g = 0;
    while (i < mineCount && j < theirsCount) {
        const SolverSymbol a = mine[i].symbol, b = theirs[j].symbol;
        if (a < b) {
            out[k] = mine[i];
            k += a != dropped;
            ++i;
            continue;
        }
        const double added = theirs[j].value * factor;
        if (b < a) {
            if (added != 0) {
                const double magnitude = std::fabs(added);
                largest = std::max(largest, magnitude);
                out[k++] = SolverRow::Cell{b, added, magnitude};
                if constexpr (kNote) made[m++] = uint32_t(j);
            }
            ++j;
            continue;
        }
        if (added == 0) {
            out[k++] = mine[i];
        } else {
            const double magnitude = std::fabs(added);
            largest = std::max(largest, magnitude);
            const double value = mine[i].value + added, size = std::max(mine[i].size, magnitude);
            const bool real = std::fabs(value) > SolverRow::kRounding * size;
            out[k] = SolverRow::Cell{a, value, size};
            k += real;
            if constexpr (kNote) {
                gone[g] = uint32_t(j);
                g += !real;
            }
        }
        ++i;
        ++j;
    }
    for (; i < mineCount; ++i) {
        out[k] = mine[i];
        k += mine[i].symbol != dropped;
    }
    for (; j < theirsCount; ++j) {
        const double added = theirs[j].value * factor;
        if (added == 0) continue;
        const double magnitude = std::fabs(added);
        largest = std::max(largest, magnitude);
        out[k++] = SolverRow::Cell{theirs[j].symbol, added, magnitude};
        if constexpr (kNote) made[m++] = uint32_t(j);
    }
    madeCount = m;
    goneCount = g;
    return k;
}

}  // namespace

double SolverRow::largest() const {
    double largest = 0;
    for (const Cell& cell : cells) largest = std::max(largest, std::fabs(cell.value));
    return largest;
}

void SolverRow::add(SolverSymbol symbol, double coefficient) {
    if (coefficient == 0) return;
    const double magnitude = std::fabs(coefficient);
    size = std::max(size, magnitude);
    Cell* cell = nullptr;
    if (cells.place(symbol, Cell{symbol, coefficient, magnitude}, cell)) return;
    if (!accumulate(*cell, coefficient)) cells.erase(cell);
}

void SolverRow::add(const SolverRow& other, double factor) {
    constant += other.constant * factor;
    merge(other, factor, 0, nullptr, nullptr);
}

void SolverRow::add(const SolverRow& other, double factor, Changes& changes) {
    constant += other.constant * factor;
    merge(other, factor, 0, &changes, nullptr);
}

void SolverRow::merge(const SolverRow& other, double factor, SolverSymbol dropped, Changes* changes,
                      SolverCells* spare) {
    SolverCells local;
    SolverCells& out = spare && spare != &cells && spare != &other.cells ? *spare : local;
    const size_t mine = cells.size(), theirs = other.cells.size();
    Cell* const into = out.overwrite(mine + theirs);
    double largest = size;
    size_t made = 0, gone = 0, written = 0;
    if (changes) {
        changes->made.resize(theirs);
        changes->gone.resize(theirs);
        written = mergeCells<true>(cells.data(), mine, other.cells.data(), theirs, factor, dropped, into,
                                   changes->made.data(), made, changes->gone.data(), gone, largest);
        changes->made.resize(made);
        changes->gone.resize(gone);
    } else {
        written = mergeCells<false>(cells.data(), mine, other.cells.data(), theirs, factor, dropped, into, nullptr,
                                    made, nullptr, gone, largest);
    }
    out.truncate(written);
    cells.swap(out);
    size = largest;
}

void SolverRow::scale(double factor) {
    const double magnitude = std::fabs(factor);
    constant *= factor;
    size *= magnitude;
    for (Cell& cell : cells) {
        cell.value *= factor;
        cell.size *= magnitude;
    }
}

void SolverRow::solveFor(SolverSymbol symbol) {
    const Cell* cell = cells.find(symbol);
    const double factor = -1.0 / cell->value, magnitude = std::fabs(factor);
    // As erase then scale(factor), in one pass.
    constant *= factor;
    size *= magnitude;
    cells.erase(cell, [&](Cell& other) {
        other.value *= factor;
        other.size *= magnitude;
    });
}

// As add(lhs, -1) then solveFor(rhs), with one move of the cells: lhs is not in the row (a basic
// symbol, or an artificial variable's row being left) but where it is.
void SolverRow::solveFor(SolverSymbol lhs, SolverSymbol rhs) {
    const Cell* cell = cells.find(rhs);
    if (cells.contains(lhs) || !cell) {
        add(lhs, -1.0);
        solveFor(rhs);
        return;
    }
    const double factor = -1.0 / cell->value;
    size = std::max(size, 1.0);
    cells.replace(cell, Cell{lhs, -1.0, 1.0});
    scale(factor);
}

bool SolverRow::substitute(SolverSymbol symbol, const SolverRow& definition) {
    return substitute(symbol, definition, nullptr, nullptr);
}

bool SolverRow::substitute(SolverSymbol symbol, const SolverRow& definition, Changes& changes, SolverCells& spare) {
    return substitute(symbol, definition, &changes, &spare);
}

bool SolverRow::substitute(SolverSymbol symbol, const SolverRow& definition, Changes* changes, SolverCells* spare) {
    const Cell* cell = cells.find(symbol);
    if (!cell) return false;
    const double coefficient = cell->value;
    constant += definition.constant * coefficient;
    // The symbol's cell goes in the merge's own pass.
    merge(definition, coefficient, symbol, changes, spare);
    return true;
}

}  // namespace plat::layout
