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

void SolverRow::add(const SolverRow& other, double factor, std::vector<const Cell*>* made,
                    std::vector<const Cell*>* gone) {
    constant += other.constant * factor;
    merge(other, factor, 0, made, gone, nullptr);
}

void SolverRow::merge(const SolverRow& other, double factor, SolverSymbol dropped, std::vector<const Cell*>* made,
                      std::vector<const Cell*>* gone, SolverCells* spare) {
    double largestAdded = size;
    cells.merge(
        other.cells,
        [&](const Cell& from, Cell& into) {
            const double value = from.value * factor;
            if (value == 0) return false;
            into = Cell{from.symbol, value, std::fabs(value)};
            largestAdded = std::max(largestAdded, into.size);
            if (made) made->push_back(&from);
            return true;
        },
        [&](Cell& mine, const Cell& from) {
            const double value = from.value * factor;
            if (value == 0) return true;
            largestAdded = std::max(largestAdded, std::fabs(value));
            if (accumulate(mine, value)) return true;
            if (gone) gone->push_back(&from);
            return false;
        },
        dropped, spare);
    size = largestAdded;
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

bool SolverRow::substitute(SolverSymbol symbol, const SolverRow& definition, std::vector<const Cell*>* made,
                           std::vector<const Cell*>* gone, SolverCells* spare) {
    const Cell* cell = cells.find(symbol);
    if (!cell) return false;
    const double coefficient = cell->value;
    constant += definition.constant * coefficient;
    // The symbol's cell goes in the merge's own pass.
    merge(definition, coefficient, symbol, made, gone, spare);
    return true;
}

}  // namespace plat::layout
