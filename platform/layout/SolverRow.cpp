#include "platform/layout/SolverRow.h"

#include <algorithm>
#include <cmath>

namespace plat::layout {

double SolverRow::largest() const {
    double largest = 0;
    for (const auto& cell : cells) largest = std::max(largest, std::fabs(cell.second));
    return largest;
}

void SolverRow::add(SolverSymbol symbol, double coefficient) {
    if (coefficient == 0) return;
    size = std::max(size, std::fabs(coefficient));
    auto [it, inserted] = cells.emplace(symbol, coefficient);
    if (inserted) return;
    const double before = it->second;
    it->second += coefficient;
    if (std::fabs(it->second) <= kCancelled * std::max(std::fabs(before), std::fabs(coefficient))) cells.erase(it);
}

// Only what `other` holds beyond rounding is added: rounding stays in the row it was made in.
void SolverRow::add(const SolverRow& other, double factor) {
    constant += other.constant * factor;
    const double floor = kRounding * other.size;
    for (const auto& [symbol, coefficient] : other.cells) {
        if (std::fabs(coefficient) <= floor) continue;
        const double added = coefficient * factor;
        size = std::max(size, std::fabs(added));
        auto [it, inserted] = cells.emplace(symbol, added);
        if (inserted) continue;
        const double before = it->second;
        it->second += added;
        if (std::fabs(it->second) <= kCancelled * std::max(std::fabs(before), std::fabs(added))) cells.erase(it);
    }
}

void SolverRow::scale(double factor) {
    constant *= factor;
    size *= std::fabs(factor);
    for (auto& cell : cells) cell.second *= factor;
}

void SolverRow::solveFor(SolverSymbol symbol) {
    auto it = cells.find(symbol);
    const double factor = -1.0 / it->second;
    cells.erase(it);
    scale(factor);
}

void SolverRow::solveFor(SolverSymbol lhs, SolverSymbol rhs) {
    add(lhs, -1.0);
    solveFor(rhs);
}

bool SolverRow::substitute(SolverSymbol symbol, const SolverRow& definition) {
    auto it = cells.find(symbol);
    if (it == cells.end()) return false;
    const double coefficient = it->second;
    cells.erase(it);
    if (rounding(coefficient)) {
        // Its cells times rounding are rounding; its value is not (the symbol may have one now).
        constant += coefficient * definition.constant;
        return true;
    }
    add(definition, coefficient);
    return true;
}

void SolverRow::dropRounding() {
    std::erase_if(cells, [this](const auto& cell) { return rounding(cell.second); });
}

}  // namespace plat::layout
