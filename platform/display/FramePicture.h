#pragma once
// A kept frame's views drawn once into pictures (textures), for a renderer that draws every node of
// every frame (internal to platform/display). The GL renderer on a surface that cannot keep its
// last frame (GLX without buffer age, as under Xvfb) draws the whole window at each frame: a kept
// frame replayed as its nodes (FrameReuse) costs it the whole form's drawing again at every step
// of a caret's fading, where a bare entry's window costs it a background and the entry. Drawn into
// a texture once, the views cost it one textured rectangle a frame; and since a software
// rasteriser (llvmpipe) pays for every pixel it samples from a texture, a picture keeps its plain
// areas as colours and textures only where the views drew (PictureTiles), so the frame costs it
// about what a window's background does.
// The widgets marked in the frame (drawn afresh at every frame) stay nodes, each inside the clips
// it was drawn in, between pictures: a part of the frame lies above every part drawn before it
// that it overlaps, so the frame looks as drawn (a list's dimming stays over the fields under it),
// and what overlaps no widget sinks into the lowest picture. Pictures are made once per kept frame.
//   if (GskRenderNode* pictured = FramePicture::of(frame, paths, isMark, areaOf, renderer, visible, scale))
//       use(pictured);  // a new reference
// Main thread only.

#include <gtk/gtk.h>

#include <functional>
#include <set>

namespace plat::display {

class FramePicture {
public:
    // `frame` with every part but the marks (`isMark`; `paths` holds the marks and every node a mark
    // lies under) drawn by `renderer` into textures covering at most `visible` (the canvas's
    // rectangle, `scale` pixels a point); `areaOf` gives where a mark's widget may draw. Null when
    // the frame holds nothing to draw that way, or a mark lies under a group the pictures could not
    // keep apart (a faded group, a transform).
    static GskRenderNode* of(GskRenderNode* frame, const std::set<const GskRenderNode*>& paths,
                             const std::function<bool(GskRenderNode*)>& isMark,
                             const std::function<graphene_rect_t(GskRenderNode*)>& areaOf, GskRenderer* renderer,
                             const graphene_rect_t& visible, int scale);
};

}  // namespace plat::display
