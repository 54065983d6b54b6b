#pragma once
// The whole set of constraints one tree of views is solved with (internal to the platform), as
// toolkit-free values keyed by where each comes from: the recorded constraints of the root and of
// every view, the pins of views laid out by their frame, the parts of cells (CellLayout), the
// arrangement of stack views (StackArrangement), the content hugging of each view's intrinsic size
// and, for every view, a size that is never negative and a medium wish for its natural size (what
// a toolkit constraint layout adds for each child it measures). Main thread only (views are read).

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/layout/ConstraintKey.h"
#include "platform/layout/SolverConstraint.h"
#include "platform/ui/View.h"

namespace plat::layout {

// The natural-size wishes (keys of kind `size`) are at this priority.
constexpr double kNaturalSizePriority = 10;  // strength 1000, a toolkit layout's "medium"

// A view's intrinsic size as measured (negative: none), or nothing when the view is not measured.
using IntrinsicOf = std::function<std::optional<ui::Size>(const ui::View&)>;

// Whether `view` is laid out by its frame (translated autoresizing, not arranged, not a cell's part).
bool placedByFrame(const ui::View& view);

// Every constraint of `root`'s tree (`views`: the tree's views in pre-order, the root excluded).
std::map<ConstraintKey, SolverConstraint> viewConstraints(const ui::View& root, const std::vector<Ref<ui::View>>& views,
                                                          bool rightToLeft, const IntrinsicOf& intrinsicOf);
// The same, appended to `out` in the order they are gathered (the root's recorded constraints, then
// each view's in pre-order): a caller that keeps `out` from one gathering to the next allocates
// nothing once it is large enough. A key comes once, whatever the number of views and of
// arranged subviews, but for a recorded constraint held by two views (the first one counts, as in
// the map).
using GatheredConstraints = std::vector<std::pair<ConstraintKey, SolverConstraint>>;
void viewConstraints(const ui::View& root, const std::vector<Ref<ui::View>>& views, bool rightToLeft,
                     const IntrinsicOf& intrinsicOf, GatheredConstraints& out);

}  // namespace plat::layout
