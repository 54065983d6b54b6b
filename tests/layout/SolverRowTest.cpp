// A row of the simplex solver's tableau: its cells kept by symbol, and the rounding rules of adding
// rows up (a cell that cancels to kRounding of the largest magnitude added into it goes).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/layout/SolverRow.h"

namespace vemo::test {
namespace {

using plat::layout::SolverRow;
using plat::layout::SolverSymbol;

struct Expected {
    double value, size;
};
using Cells = std::map<SolverSymbol, Expected>;

Cells cellsOf(const SolverRow& row) {
    Cells cells;
    for (const SolverRow::Cell& cell : row.cells) cells[cell.symbol] = {cell.value, cell.size};
    return cells;
}

std::vector<SolverSymbol> symbolsOf(const SolverRow& row) {
    std::vector<SolverSymbol> symbols;
    for (const SolverRow::Cell& cell : row.cells) symbols.push_back(cell.symbol);
    return symbols;
}

// The symbols of the added row's cells that a change names by their places in it, in its order
// (a place past its cells, as one left from another row would be, names no symbol: ~0).
std::vector<SolverSymbol> symbolsOf(const SolverRow& added, const decltype(SolverRow::Changes::made)& places) {
    std::vector<SolverSymbol> symbols;
    for (uint32_t place : places)
        symbols.push_back(place < added.cells.size() ? added.cells.data()[place].symbol : ~SolverSymbol(0));
    return symbols;
}

SolverRow rowOf(std::initializer_list<std::pair<SolverSymbol, double>> cells, double constant = 0) {
    SolverRow row;
    row.constant = constant;
    for (const auto& [symbol, value] : cells) row.add(symbol, value);
    return row;
}

// The rules as stated, on an ordered map: what the row's own storage must agree with.
struct Reference {
    double constant = 0, size = 0;
    Cells cells;
    void add(SolverSymbol symbol, double value, std::vector<SolverSymbol>* made,
             std::vector<SolverSymbol>* gone = nullptr) {
        if (value == 0) return;
        size = std::max(size, std::fabs(value));
        auto [it, inserted] = cells.try_emplace(symbol, Expected{value, std::fabs(value)});
        if (inserted) {
            if (made) made->push_back(symbol);
            return;
        }
        it->second.value += value;
        it->second.size = std::max(it->second.size, std::fabs(value));
        if (std::fabs(it->second.value) > SolverRow::kRounding * it->second.size) return;
        cells.erase(it);
        if (gone) gone->push_back(symbol);
    }
};

// Whatever order the cells came in, a walk meets the lowest symbol first (the tableau's ties are
// broken by the lowest symbol, and the first one met must not depend on the storage).
TEST(SolverRowTest, AWalkMeetsTheLowestSymbolFirst) {
    SolverRow row = rowOf({{36, 1}, {8, 2}, {21, -1}, {5, 4}});
    row.add(rowOf({{13, 1}, {40, 1}, {2, 1}}), 2);
    EXPECT_EQ(symbolsOf(row), (std::vector<SolverSymbol>{2, 5, 8, 13, 21, 36, 40}));
}

// A cell looked up by a search without branches is the one a walk meets (or none), whatever the
// number of cells and wherever the symbol stands: before the first, between two, on the last,
// past the end.
TEST(SolverRowTest, ALookupFindsWhatAWalkMeets) {
    for (size_t count : {0u, 1u, 2u, 3u, 4u, 5u, 7u, 8u, 9u, 16u, 31u}) {
        SolverRow row;
        for (size_t i = 0; i < count; ++i) row.add(SolverSymbol(4 + 4 * i), double(i + 1));
        for (SolverSymbol symbol = 0; symbol <= 8 + 4 * count; ++symbol) {
            const SolverRow::Cell* walked = nullptr;
            for (const SolverRow::Cell& cell : row.cells)
                if (cell.symbol == symbol) walked = &cell;
            EXPECT_EQ(row.cells.lookup(symbol), walked) << count << " cells, symbol " << symbol;
        }
    }
}

// Adding factor × another row, case by case: each result as the rules give it, the cells it made,
// and the row's size.
TEST(SolverRowTest, AddingARowFollowsTheRoundingRules) {
    struct Case {
        const char* name;
        SolverRow into, added;
        double factor;
        Cells cells;
        std::vector<SolverSymbol> made;
        double size;
    };
    const std::vector<Case> cases = {
        {"disjoint cells interleave",
         rowOf({{4, 1}, {12, -2}}),
         rowOf({{8, 3}, {16, 1}, {1, 1}}),
         2,
         {{1, {2, 2}}, {4, {1, 1}}, {8, {6, 6}}, {12, {-2, 2}}, {16, {2, 2}}},
         {1, 8, 16},
         6},
        {"an exact cancellation takes the cell",
         rowOf({{4, 1}, {8, 2}, {12, 3}}),
         rowOf({{8, 1}}),
         -2,
         {{4, {1, 1}}, {12, {3, 3}}},
         {},
         3},
        {"every cell cancels", rowOf({{4, 1}, {8, 2}}), rowOf({{4, 0.5}, {8, 1}}), -2, {}, {}, 2},
        {"a cancellation to rounding of its size takes the cell",
         rowOf({{4, 1e6}, {8, 1}}),
         rowOf({{4, -1e6 + 1e-8}}),
         1,
         {{8, {1, 1}}},
         {},
         1e6},
        {"beyond rounding of its size it stays, with that size",
         rowOf({{4, 1e6}, {8, 1}}),
         rowOf({{4, -1e6 + 1e-6}}),
         1,
         {{4, {1e6 - (1e6 - 1e-6), 1e6}}, {8, {1, 1}}},
         {},
         1e6},
        {"a small cell beside large ones is real",
         rowOf({{4, 1e6}}),
         rowOf({{8, 1e-12}}),
         1,
         {{4, {1e6, 1e6}}, {8, {1e-12, 1e-12}}},
         {8},
         1e6},
        {"a product of 0 makes no cell", rowOf({{4, 1}}), rowOf({{8, 1e-300}}), 1e-300, {{4, {1, 1}}}, {}, 1},
        {"into an empty row", SolverRow{}, rowOf({{8, 1}, {4, -1}}), -3, {{4, {3, 3}}, {8, {-3, 3}}}, {4, 8}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolverRow row = c.into;
        SolverRow::Changes changes;
        row.add(c.added, c.factor, changes);
        const std::vector<SolverSymbol> made = symbolsOf(c.added, changes.made);
        const Cells cells = cellsOf(row);
        ASSERT_EQ(cells.size(), c.cells.size());
        for (const auto& [symbol, expected] : c.cells) {
            ASSERT_TRUE(cells.count(symbol)) << symbol;
            EXPECT_EQ(cells.at(symbol).value, expected.value) << symbol;
            EXPECT_EQ(cells.at(symbol).size, expected.size) << symbol;
            EXPECT_EQ(row.coefficientOf(symbol), expected.value) << symbol;
        }
        EXPECT_EQ(made, c.made);
        EXPECT_EQ(row.size, c.size);
    }
}

// "lhs = … + a·rhs + …" made "rhs = …" moves only the cells between rhs's place and lhs's: the
// result is add(lhs, -1) then solveFor(rhs), cell for cell, wherever lhs falls among the symbols.
TEST(SolverRowTest, SolvingForAnotherSymbolIsAddingItThenSolving) {
    const SolverRow row = rowOf({{8, 2}, {16, -4}, {24, 0.5}, {32, 1e-3}, {40, 3}}, 7);
    struct Case {
        SolverSymbol lhs, rhs;
    };
    for (const Case& c : std::vector<Case>{
             {4, 24}, {12, 24}, {20, 24}, {28, 24}, {36, 24}, {44, 24}, {4, 8}, {44, 40}, {44, 8}, {4, 40}}) {
        SCOPED_TRACE(testing::Message() << "lhs " << c.lhs << " rhs " << c.rhs);
        SolverRow solved = row, expected = row;
        solved.solveFor(c.lhs, c.rhs);
        expected.add(c.lhs, -1.0);
        expected.solveFor(c.rhs);
        EXPECT_EQ(symbolsOf(solved), symbolsOf(expected));
        const Cells cells = cellsOf(solved), wanted = cellsOf(expected);
        for (const auto& [symbol, cell] : wanted) {
            EXPECT_EQ(cells.at(symbol).value, cell.value) << symbol;
            EXPECT_EQ(cells.at(symbol).size, cell.size) << symbol;
        }
        EXPECT_EQ(solved.constant, expected.constant);
        EXPECT_EQ(solved.size, expected.size);
    }
}

// Long runs of additions and substitutions agree with the rules kept on an ordered map, to the
// last bit, with the cells they made and took (what the tableau's columns follow): a merge that
// lost, doubled or misplaced a cell, or rounded differently, shows here.
TEST(SolverRowTest, AdditionsAgreeWithTheRulesOnAnOrderedMap) {
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        SCOPED_TRACE(seed);
        uint64_t state = seed * 0x9E3779B97F4A7C15ull;
        auto next = [&state](uint64_t n) {
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            return (state >> 33) % n;
        };
        // Values that cancel exactly, nearly (to rounding) and not at all.
        const double values[] = {1, -1, 0.5, -2, 3, 1e-9, -1e-9, 1 + 1e-15, -(1 + 1e-15), 1e6, -1e6};
        SolverRow row;
        Reference reference;
        plat::layout::SolverCells spare;
        // One for every step, as the tableau keeps one: what a step left in it must not show in
        // the next.
        SolverRow::Changes changes;
        for (int step = 0; step < 400; ++step) {
            if (row.size > 1e12) {
                // Substitutions multiply: start again before the values leave the doubles' range.
                row = SolverRow{};
                reference = Reference{};
            }
            SolverRow added;
            Reference addedReference;
            const uint64_t count = next(12);
            for (uint64_t i = 0; i < count; ++i) {
                const SolverSymbol symbol = 4 + next(40);
                const double value = values[next(std::size(values))];
                added.add(symbol, value);
                addedReference.add(symbol, value, nullptr);
            }
            const double factor = values[next(std::size(values))];
            std::vector<SolverSymbol> madeReference, goneReference;
            bool noted = true;
            if (next(4) == 0 && !row.cells.empty()) {
                // A substitution: a symbol of the row replaced by the added row (which lacks it).
                const SolverSymbol symbol = std::next(row.cells.begin(), next(row.cells.size()))->symbol;
                added.cells.erase(symbol);
                addedReference.cells.erase(symbol);
                const double coefficient = reference.cells.at(symbol).value;
                reference.cells.erase(symbol);
                // Through a spare's storage and noting what it changed on odd seeds, as the tableau
                // does; on even ones into storage of its own, noting nothing, as the objective does.
                if (seed % 2) {
                    ASSERT_TRUE(row.substitute(symbol, added, changes, spare));
                } else {
                    ASSERT_TRUE(row.substitute(symbol, added));
                    noted = false;
                }
                for (const auto& [s, cell] : addedReference.cells)
                    reference.add(s, cell.value * coefficient, &madeReference, &goneReference);
            } else {
                row.add(added, factor, changes);
                for (const auto& [s, cell] : addedReference.cells)
                    reference.add(s, cell.value * factor, &madeReference, &goneReference);
            }
            if (noted) {
                // Named by their places in the added row, lowest first.
                std::sort(madeReference.begin(), madeReference.end());
                ASSERT_EQ(symbolsOf(added, changes.made), madeReference) << "step " << step;
                std::sort(goneReference.begin(), goneReference.end());
                ASSERT_EQ(symbolsOf(added, changes.gone), goneReference) << "step " << step;
            }
            const Cells cells = cellsOf(row);
            ASSERT_EQ(cells.size(), reference.cells.size()) << "step " << step;
            for (const auto& [symbol, expected] : reference.cells) {
                ASSERT_TRUE(cells.count(symbol)) << "step " << step << " symbol " << symbol;
                ASSERT_EQ(cells.at(symbol).value, expected.value) << "step " << step << " symbol " << symbol;
                ASSERT_EQ(cells.at(symbol).size, expected.size) << "step " << step << " symbol " << symbol;
            }
            ASSERT_EQ(row.size, reference.size) << "step " << step;
            ASSERT_TRUE(std::is_sorted(row.cells.begin(), row.cells.end(),
                                       [](const auto& a, const auto& b) { return a.symbol < b.symbol; }));
        }
    }
}

}  // namespace
}  // namespace vemo::test
