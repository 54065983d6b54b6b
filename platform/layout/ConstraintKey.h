#pragma once
// Where one constraint of a tree of views comes from (internal to the platform): a recorded
// constraint (its address), or a view, what of the view's it is and its number among those. The
// kind and the number are apart, so a view gives as many of each kind as it needs (a stack's
// arrangement grows with its arranged views) and no two ever share a key. Keys order by owner, then
// kind in the order below, then number: the order constraints are gathered in. Values; any thread.

#include <cstddef>
#include <cstdint>
#include <functional>

namespace plat::layout {

enum class ConstraintKind : uint8_t {
    recorded,  // a recorded constraint, keyed by its own address (number 0)
    framePin,  // a pin of a view laid out by its frame
    cellPart,  // a part of a cell's placement
    arrangement,  // a stack view's arrangement of its arranged subviews
    hugging,  // the content hugging of a view's intrinsic width, then height
    size,  // a view's size floor and natural-size wish: width floor, width wish, height floor, height wish
};

struct ConstraintKey {
    const void* owner = nullptr;
    ConstraintKind kind = ConstraintKind::recorded;
    int number = 0;

    bool operator==(const ConstraintKey&) const = default;
    bool operator<(const ConstraintKey& other) const {
        if (owner != other.owner) return std::less<const void*>()(owner, other.owner);
        if (kind != other.kind) return kind < other.kind;
        return number < other.number;
    }
};

struct ConstraintKeyHash {
    size_t operator()(const ConstraintKey& key) const {
        return (std::hash<const void*>()(key.owner) * 31 + size_t(key.kind)) * 1000003 + size_t(key.number);
    }
};

}  // namespace plat::layout
