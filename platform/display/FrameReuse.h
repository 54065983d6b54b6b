#pragma once
// The last frame a canvas drew, kept for the next one (internal to platform/display). Drawing the
// views is the costly part of a frame; the toolkit widgets placed among them (a text widget, a web
// page) change on their own, without any view changing: a text widget's caret blinks, and its
// fading redraws the canvas at every frame of the toolkit's clock for as long as the field is
// focused. A frame drawn for the same key (what the views' drawing reads: the caller's digest of
// the tree and the canvas's size) reuses the views' drawing as it was and takes only the widgets'
// own drawing afresh, so a blink costs the caret's drawing alone (and the renderer, comparing the
// frames, redraws the caret's pixels alone). For a renderer that draws every node of every frame
// (GL on a surface without buffer age) the views of a frame replayed are drawn once into pictures
// (FramePicture), so a blink costs it a few textured rectangles and the caret; the pictures hold
// the canvas's scale of that moment, so at another scale (the window moved to another screen) the
// frame is not replayed and the views are drawn again.
//   FrameReuse reuse;
//   if (!reuse.replay(key, canvas, snapshot))
//       reuse.record(key, snapshot, [&](GtkSnapshot* s) { ... reuse.appendChild(canvas, child, s); ... });
// Main thread only. The widgets of the frame kept are held (a reference each) until the next
// recording or `forget`.

#include <gtk/gtk.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace plat::display {

class FrameReuse {
public:
    FrameReuse() = default;
    ~FrameReuse();
    FrameReuse(const FrameReuse&) = delete;
    FrameReuse& operator=(const FrameReuse&) = delete;

    // Appends the frame kept for `key` to `snapshot`, its widgets (children of `parent`) drawn
    // afresh; false, appending nothing, when no frame is kept for that key, a widget left `parent`
    // or `parent`'s scale is no longer the one the frame's pictures were drawn at.
    bool replay(uint64_t key, GtkWidget* parent, GtkSnapshot* snapshot);
    // Draws a frame with `draw` (which places the widgets with `appendChild`), keeps it for `key` and
    // appends it to `snapshot`.
    void record(uint64_t key, GtkSnapshot* snapshot, const std::function<void(GtkSnapshot*)>& draw);
    // Within `record`'s drawing: draws `child` (a child widget of `parent`) where the canvas's own
    // drawing would, marked so that a replay draws it afresh there.
    void appendChild(GtkWidget* parent, GtkWidget* child, GtkSnapshot* snapshot);
    // Drops the frame kept.
    void forget();
    // Frames recorded and replayed so far (for tests and benchmarks).
    uint64_t recorded() const { return recorded_; }
    uint64_t replayed() const { return replayed_; }
    // Frames kept whose views were drawn into pictures for a renderer that draws every node of every
    // frame (FramePicture; none for the cairo renderer, which draws what changed).
    uint64_t pictures() const { return pictures_; }

private:
    // `node` with every marked widget drawn afresh (a new reference), or null when no mark lies
    // under it (it is reused as it is).
    GskRenderNode* refreshed(GskRenderNode* node, GtkWidget* parent, bool& failed) const;
    // Draws the views of the frame kept into pictures, where the renderer of `parent`'s window draws
    // every node of every frame.
    void picture(GtkWidget* parent);
    // Whether a mark lies under `node`; notes every node that holds one.
    bool notePaths(GskRenderNode* node);

    GskRenderNode* frame_ = nullptr;
    std::optional<uint64_t> key_;
    std::vector<GtkWidget*> children_;  // held; a mark's message is its index here
    std::set<const GskRenderNode*> paths_;  // the nodes a mark lies under
    bool recording_ = false;
    bool pictured_ = false;  // the frame kept was drawn into pictures, or need not be
    int scale_ = 1;  // the scale it was pictured at (device pixels a point)
    uint64_t pictures_ = 0;
    uint64_t recorded_ = 0;
    uint64_t replayed_ = 0;
};

}  // namespace plat::display
