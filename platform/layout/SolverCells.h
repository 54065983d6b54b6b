#pragma once
// The cells of one row of the simplex solver's tableau (internal to SimplexSolver): a vector sorted
// by symbol, so that a lookup is a binary search, a row added into another is one merge of the two
// and every walk over a row meets its symbols lowest first, whatever order they came in. What a
// cell holds and when one goes is the row's to say (SolverRow); this keeps them in order. Pure
// code; one thread at a time.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat::layout {

using SolverSymbol = uint64_t;  // kind in the low two bits

class SolverCells {
public:
    struct Cell {
        SolverSymbol symbol = 0;
        double value = 0;
        double size = 0;  // the largest magnitude added into it, in the row's units
    };
    using const_iterator = std::vector<Cell>::const_iterator;
    using iterator = std::vector<Cell>::iterator;

    const_iterator begin() const { return cells_.begin(); }
    const_iterator end() const { return cells_.end(); }
    iterator begin() { return cells_.begin(); }
    iterator end() { return cells_.end(); }
    size_t size() const { return cells_.size(); }
    bool empty() const { return cells_.empty(); }
    void clear() { cells_.clear(); }

    const Cell* find(SolverSymbol symbol) const {
        auto it = lowerBound(symbol);
        return it != cells_.end() && it->symbol == symbol ? &*it : nullptr;
    }
    Cell* find(SolverSymbol symbol) {
        auto it = lowerBound(symbol);
        return it != cells_.end() && it->symbol == symbol ? &*it : nullptr;
    }
    bool contains(SolverSymbol symbol) const { return find(symbol) != nullptr; }
    // The cell of `symbol`, made with `made` when there is none; true when it was made.
    bool place(SolverSymbol symbol, const Cell& made, Cell*& cell) {
        auto it = lowerBound(symbol);
        if (it != cells_.end() && it->symbol == symbol) {
            cell = &*it;
            return false;
        }
        cell = &*cells_.insert(it, made);
        return true;
    }
    bool erase(SolverSymbol symbol) {
        auto it = lowerBound(symbol);
        if (it == cells_.end() || it->symbol != symbol) return false;
        cells_.erase(it);
        return true;
    }
    void erase(const Cell* cell) { cells_.erase(cells_.begin() + (cell - cells_.data())); }

    // Merges `other`'s cells into these, in one pass from the back (no storage but what the merged
    // cells need). A symbol only `other` has: `fresh(from, into)` writes the new cell into `into`
    // and says whether it stays. A symbol both have: `meet(mine, from)` updates `mine` and says
    // whether it stays. A symbol only these have stays as it is.
    template <class Fresh, class Meet> void merge(const SolverCells& other, Fresh fresh, Meet meet) {
        if (other.cells_.empty()) return;
        if (&other == this) {
            const SolverCells copy = other;
            merge(copy, fresh, meet);
            return;
        }
        const size_t mine = cells_.size(), theirs = other.cells_.size();
        cells_.resize(mine + theirs);
        Cell* const data = cells_.data();
        const Cell* const from = other.cells_.data();
        // Written downwards from the end: `out` never passes below what is still to be read.
        size_t i = mine, j = theirs, out = mine + theirs;
        while (j > 0) {
            if (i > 0 && data[i - 1].symbol > from[j - 1].symbol) {
                data[--out] = data[--i];
            } else if (i > 0 && data[i - 1].symbol == from[j - 1].symbol) {
                Cell cell = data[--i];
                if (meet(cell, from[--j])) data[--out] = cell;
            } else {
                Cell cell;
                if (fresh(from[--j], cell)) data[--out] = cell;
            }
        }
        // What is left below `i` is in place when nothing was dropped (out == i).
        if (out != i) {
            std::move(data + out, data + mine + theirs, data + i);
            cells_.resize(i + (mine + theirs - out));
        }
    }

private:
    std::vector<Cell>::const_iterator lowerBound(SolverSymbol symbol) const {
        return std::lower_bound(cells_.begin(), cells_.end(), symbol,
                                [](const Cell& cell, SolverSymbol s) { return cell.symbol < s; });
    }
    std::vector<Cell>::iterator lowerBound(SolverSymbol symbol) {
        return std::lower_bound(cells_.begin(), cells_.end(), symbol,
                                [](const Cell& cell, SolverSymbol s) { return cell.symbol < s; });
    }

    std::vector<Cell> cells_;  // by symbol, lowest first; no symbol twice
};

}  // namespace plat::layout
