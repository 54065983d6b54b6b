#pragma once
// The cells of one row of the simplex solver's tableau (internal to SimplexSolver): a vector sorted
// by symbol, so that a lookup is a binary search, a row added into another is one merge of the two
// (written by the row into storage from here) and every walk over a row meets its symbols lowest
// first, whatever order they came in. What a cell holds and when one goes is the row's to say
// (SolverRow); this keeps them in order. Pure code; one thread at a time.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/layout/SolverStorage.h"

namespace plat::layout {

using SolverSymbol = uint64_t;  // kind in the low two bits

class SolverCells {
public:
    // Left as memory holds it when default-initialised (a merge's buffer is written over).
    struct Cell {
        SolverSymbol symbol;
        double value;
        double size;  // the largest magnitude added into it, in the row's units
    };
    using Cells = std::vector<Cell, SolverStorage<Cell>>;
    using const_iterator = Cells::const_iterator;
    using iterator = Cells::iterator;

    const_iterator begin() const { return cells_.begin(); }
    const_iterator end() const { return cells_.end(); }
    iterator begin() { return cells_.begin(); }
    iterator end() { return cells_.end(); }
    size_t size() const { return cells_.size(); }
    bool empty() const { return cells_.empty(); }
    const Cell* data() const { return cells_.data(); }
    Cell* data() { return cells_.data(); }
    void clear() { cells_.clear(); }

    const Cell* find(SolverSymbol symbol) const {
        auto it = lowerBound(symbol);
        return it != cells_.end() && it->symbol == symbol ? &*it : nullptr;
    }
    Cell* find(SolverSymbol symbol) {
        auto it = lowerBound(symbol);
        return it != cells_.end() && it->symbol == symbol ? &*it : nullptr;
    }
    // As find, for cells likely in the cache (an objective's row, looked up symbol after symbol):
    // its halvings pick a half by a select, not a branch, as which half is taken follows no
    // pattern; in cells that are not cached, find's branches fetch ahead and are faster.
    const Cell* lookup(SolverSymbol symbol) const {
        size_t count = cells_.size();
        if (count == 0) return nullptr;
        const Cell* base = cells_.data();
        while (count > 1) {
            const size_t half = count / 2;
            base = base[half].symbol < symbol ? base + half : base;
            count -= half;
        }
        base += base->symbol < symbol;
        return base != cells_.data() + cells_.size() && base->symbol == symbol ? base : nullptr;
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
    // Erases `cell` and applies `visit` to every other cell, in one pass.
    template <class Visit> void erase(const Cell* cell, Visit visit) {
        Cell* const data = cells_.data();
        const size_t at = size_t(cell - data), count = cells_.size();
        for (size_t i = 0; i < at; ++i) visit(data[i]);
        for (size_t i = at + 1; i < count; ++i) {
            data[i - 1] = data[i];
            visit(data[i - 1]);
        }
        cells_.pop_back();
    }

    // Puts `made` where `replaced` was, moving only the cells between the two places (`made`'s
    // symbol must not be here).
    void replace(const Cell* replaced, const Cell& made) {
        Cell* const data = cells_.data();
        size_t at = size_t(replaced - data);
        while (at + 1 < cells_.size() && data[at + 1].symbol < made.symbol) {
            data[at] = data[at + 1];
            ++at;
        }
        while (at > 0 && data[at - 1].symbol > made.symbol) {
            data[at] = data[at - 1];
            --at;
        }
        data[at] = made;
    }

    // Storage for `count` cells that the caller writes next, lowest symbol first (what was here is
    // lost); `truncate` then keeps the first of them. No merge allocates once it has grown.
    Cell* overwrite(size_t count) {
        if (count > cells_.capacity()) {
            // What is here is written over: not carried into the new storage. Room for a quarter
            // more, as rows grow by the cells that substitutions make.
            cells_ = Cells();
            cells_.reserve(count + count / 4);
        }
        cells_.resize(count);
        return cells_.data();
    }
    void truncate(size_t count) { cells_.resize(count); }
    void swap(SolverCells& other) noexcept { cells_.swap(other.cells_); }

private:
    Cells::const_iterator lowerBound(SolverSymbol symbol) const {
        return std::lower_bound(cells_.begin(), cells_.end(), symbol,
                                [](const Cell& cell, SolverSymbol s) { return cell.symbol < s; });
    }
    Cells::iterator lowerBound(SolverSymbol symbol) {
        return std::lower_bound(cells_.begin(), cells_.end(), symbol,
                                [](const Cell& cell, SolverSymbol s) { return cell.symbol < s; });
    }

    Cells cells_;  // by symbol, lowest first; no symbol twice
};

}  // namespace plat::layout
