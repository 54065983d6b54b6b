#pragma once
// The kinds of render node that hold one child and say how to draw it (a clip, a rounded clip, an
// opacity, a transform, a debug message): their child, and a node of the same kind and settings
// around another child (internal to platform/display; FrameReuse and FramePicture rebuild frames
// with them). Main thread only.

#include <gtk/gtk.h>

namespace plat::display {

// `node`'s child when it is of one of those kinds, else null.
GskRenderNode* wrappedChild(GskRenderNode* node);
// A new node of `node`'s kind and settings around `child` (a new reference; `child` is not taken),
// or null when `node` is of none of those kinds.
GskRenderNode* rewrapped(GskRenderNode* node, GskRenderNode* child);

}  // namespace plat::display
