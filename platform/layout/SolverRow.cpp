#include "platform/layout/SolverRow.h"

#include <algorithm>
#include <cmath>

namespace plat::layout {

namespace {

// Adds `value` into `row`'s cell of `symbol`; the cell goes when what is left is rounding.
inline void addCell(SolverRow& row, SolverSymbol symbol, double value, std::vector<SolverSymbol>* made) {
    if (value == 0) return;
    const double magnitude = std::fabs(value);
    row.size = std::max(row.size, magnitude);
    auto [it, inserted] = row.cells.try_emplace(symbol, SolverRow::Cell{value, magnitude});
    if (inserted) {
        if (made) made->push_back(symbol);
        return;
    }
    SolverRow::Cell& cell = it->second;
    cell.value += value;
    cell.size = std::max(cell.size, magnitude);
    if (std::fabs(cell.value) <= SolverRow::kRounding * cell.size) row.cells.erase(it);
}

}  // namespace

double SolverRow::largest() const {
    double largest = 0;
    for (const auto& cell : cells) largest = std::max(largest, std::fabs(cell.second.value));
    return largest;
}

void SolverRow::add(SolverSymbol symbol, double coefficient) { addCell(*this, symbol, coefficient, nullptr); }

void SolverRow::add(const SolverRow& other, double factor, std::vector<SolverSymbol>* made) {
    constant += other.constant * factor;
    for (const auto& [symbol, cell] : other.cells) addCell(*this, symbol, cell.value * factor, made);
}

void SolverRow::scale(double factor) {
    const double magnitude = std::fabs(factor);
    constant *= factor;
    size *= magnitude;
    for (auto& cell : cells) {
        cell.second.value *= factor;
        cell.second.size *= magnitude;
    }
}

void SolverRow::solveFor(SolverSymbol symbol) {
    auto it = cells.find(symbol);
    const double factor = -1.0 / it->second.value;
    cells.erase(it);
    scale(factor);
}

void SolverRow::solveFor(SolverSymbol lhs, SolverSymbol rhs) {
    add(lhs, -1.0);
    solveFor(rhs);
}

bool SolverRow::substitute(SolverSymbol symbol, const SolverRow& definition, std::vector<SolverSymbol>* made) {
    auto it = cells.find(symbol);
    if (it == cells.end()) return false;
    const double coefficient = it->second.value;
    cells.erase(it);
    add(definition, coefficient, made);
    return true;
}

}  // namespace plat::layout
