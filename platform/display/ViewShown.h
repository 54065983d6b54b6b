#pragma once
// Whether a platform view shows (internal to platform/display): the one rule the painter, the
// solver's accessibility tree, the input router, the scrolling, the keyboard focus and the toolkit
// children of a window mirror all keep. A view shows itself, and its subviews with it, when it is
// not hidden and at least kMinimumShownAlpha opaque (an alpha that is not a number shows nothing);
// it is shown in its tree when it and every view above it show themselves. Main thread only.

#include "platform/ui/View.h"

namespace plat::display {

// Below this alpha a view and its subtree are neither drawn nor reached.
constexpr double kMinimumShownAlpha = 0.01;

// `view` itself is not hidden and is opaque enough to be seen (its superviews aside).
bool showsItself(const ui::View& view);
// `view` and every view above it show themselves.
bool shownInTree(const ui::View& view);
// Shown in its tree, and neither it nor any view above it refuses user interaction: a person can
// reach it.
bool reachableInTree(const ui::View& view);

}  // namespace plat::display
