#pragma once
// One symbol's column in the simplex solver's tableau (internal to SimplexSolver): the set of the
// places of the rows it stands in, walked lowest first. A column of few places keeps them as a
// sorted vector; once it holds as many as a bitset over every place would take in room (one in
// 32 of them), it becomes that bitset, where a cell made or gone is one bit. It stays one until
// it is dropped. Pure code; one thread at a time.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat::layout {

class SolverColumn {
public:
    using Place = uint32_t;

    bool empty() const { return count_ == 0; }
    size_t size() const { return count_; }
    // `places` is how many places the tableau has now (every place is below it).
    void insert(Place place, size_t places) {
        if (!bits_.empty()) {
            if (place / 64 >= bits_.size()) bits_.resize(place / 64 + 1);
            uint64_t& word = bits_[place / 64];
            const uint64_t bit = uint64_t(1) << (place % 64);
            count_ += (word & bit) ? 0 : 1;
            word |= bit;
            return;
        }
        auto it = std::lower_bound(sparse_.begin(), sparse_.end(), place);
        if (it != sparse_.end() && *it == place) return;
        sparse_.insert(it, place);
        ++count_;
        if (count_ >= kDense && count_ * 32 >= places) densify(std::max<size_t>(places, size_t(place) + 1));
    }
    void erase(Place place) {
        if (!bits_.empty()) {
            if (place / 64 >= bits_.size()) return;
            uint64_t& word = bits_[place / 64];
            const uint64_t bit = uint64_t(1) << (place % 64);
            count_ -= (word & bit) ? 1 : 0;
            word &= ~bit;
            return;
        }
        auto it = std::lower_bound(sparse_.begin(), sparse_.end(), place);
        if (it == sparse_.end() || *it != place) return;
        sparse_.erase(it);
        --count_;
    }
    // Calls `visit(place)` for each place, lowest first; `visit` must not change the column.
    template <class Visit> void forEach(Visit visit) const {
        if (bits_.empty()) {
            for (Place place : sparse_) visit(place);
            return;
        }
        for (size_t w = 0; w < bits_.size(); ++w)
            for (uint64_t word = bits_[w]; word; word &= word - 1)
                visit(Place(w * 64 + size_t(std::countr_zero(word))));
    }

private:
    // Fewer places than this stay a vector whatever the tableau's size.
    static constexpr size_t kDense = 16;

    void densify(size_t places) {
        bits_.assign((places + 63) / 64, 0);
        for (Place place : sparse_) bits_[place / 64] |= uint64_t(1) << (place % 64);
        sparse_ = {};
    }

    std::vector<Place> sparse_;  // sorted, while bits_ is empty
    std::vector<uint64_t> bits_;
    size_t count_ = 0;
};

}  // namespace plat::layout
