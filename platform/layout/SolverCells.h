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
    const Cell* data() const { return cells_.data(); }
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

    // Merges `other`'s cells into these, in one pass from the front into `spare`'s storage (a local
    // one when null), which then holds what these held: kept by the caller, no merge allocates
    // once the spare has grown. A symbol only `other` has: `fresh(from, into)` writes the new cell
    // into `into` and says whether it stays. A symbol both have: `meet(mine, from)` updates `mine`
    // and says whether it stays. A symbol only these have stays as it is, but for `dropped` (0:
    // none), which goes in the same pass (a substitution's own symbol; `other` must not have it).
    template <class Fresh, class Meet> void merge(const SolverCells& other, Fresh fresh, Meet meet,
                                                  SolverSymbol dropped = 0, SolverCells* spare = nullptr) {
        SolverCells local;
        std::vector<Cell>& out = (spare ? spare : &local)->cells_;
        if (&out == &cells_ || &out == &other.cells_) {
            merge(other, fresh, meet, dropped, nullptr);
            return;
        }
        const size_t mine = cells_.size(), theirs = other.cells_.size();
        out.clear();
        out.reserve(mine + theirs);
        const Cell* const data = cells_.data();
        const Cell* const from = other.cells_.data();
        size_t i = 0, j = 0;
        while (i < mine && j < theirs) {
            if (data[i].symbol < from[j].symbol) {
                if (data[i].symbol != dropped) out.push_back(data[i]);
                ++i;
            } else if (data[i].symbol == from[j].symbol) {
                Cell cell = data[i++];
                if (meet(cell, from[j++])) out.push_back(cell);
            } else {
                Cell cell;
                if (fresh(from[j++], cell)) out.push_back(cell);
            }
        }
        for (; i < mine; ++i)
            if (data[i].symbol != dropped) out.push_back(data[i]);
        for (; j < theirs; ++j) {
            Cell cell;
            if (fresh(from[j], cell)) out.push_back(cell);
        }
        cells_.swap(out);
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
