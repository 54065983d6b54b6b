#include "platform/display/FrameReuse.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/display/FramePicture.h"
#include "platform/display/RenderNodes.h"

namespace plat::display {

namespace {

// The message of a mark: this prefix and the widget's index.
constexpr const char* kMark = "frame-reuse widget ";

// `child` drawn where its parent places it, under a mark carrying `message`. The mark takes its own
// reference to the drawing, which is let go here: a web page's drawing is the whole page's picture.
GskRenderNode* markedChild(GtkWidget* parent, GtkWidget* child, const char* message) {
    GtkSnapshot* own = gtk_snapshot_new();
    gtk_widget_snapshot_child(parent, child, own);
    GskRenderNode* drawn = gtk_snapshot_free_to_node(own);
    if (!drawn) drawn = gsk_container_node_new(nullptr, 0);
    GskRenderNode* mark = gsk_debug_node_new(drawn, g_strdup(message));
    gsk_render_node_unref(drawn);
    return mark;
}

// The index of the widget `node` marks, if it is a mark.
std::optional<size_t> markOf(GskRenderNode* node) {
    if (gsk_render_node_get_node_type(node) != GSK_DEBUG_NODE) return std::nullopt;
    const char* message = gsk_debug_node_get_message(node);
    if (!message || std::strncmp(message, kMark, std::strlen(kMark)) != 0) return std::nullopt;
    return size_t(std::strtoul(message + std::strlen(kMark), nullptr, 10));
}

}  // namespace

FrameReuse::~FrameReuse() { forget(); }

void FrameReuse::forget() {
    if (frame_) gsk_render_node_unref(frame_);
    frame_ = nullptr;
    pictured_ = false;
    key_.reset();
    for (GtkWidget* child : children_) g_object_unref(child);
    children_.clear();
    paths_.clear();
}

void FrameReuse::appendChild(GtkWidget* parent, GtkWidget* child, GtkSnapshot* snapshot) {
    if (!recording_) {
        gtk_widget_snapshot_child(parent, child, snapshot);
        return;
    }
    const std::string message = kMark + std::to_string(children_.size());
    children_.push_back(GTK_WIDGET(g_object_ref(child)));
    GskRenderNode* mark = markedChild(parent, child, message.c_str());
    gtk_snapshot_append_node(snapshot, mark);
    gsk_render_node_unref(mark);
}

void FrameReuse::record(uint64_t key, GtkSnapshot* snapshot, const std::function<void(GtkSnapshot*)>& draw) {
    forget();
    GtkSnapshot* own = gtk_snapshot_new();
    recording_ = true;
    try {
        draw(own);
    } catch (...) {
        // What was drawn is shown, and kept for no replay; the caller reports the failure.
        recording_ = false;
        if (GskRenderNode* part = gtk_snapshot_free_to_node(own)) {
            gtk_snapshot_append_node(snapshot, part);
            gsk_render_node_unref(part);
        }
        throw;
    }
    recording_ = false;
    frame_ = gtk_snapshot_free_to_node(own);
    ++recorded_;
    if (!frame_) return;
    gtk_snapshot_append_node(snapshot, frame_);
    notePaths(frame_);
    // A widget drawn under a kind of node not followed cannot be drawn afresh: no replay.
    size_t marks = 0;
    for (const GskRenderNode* node : paths_) marks += markOf(const_cast<GskRenderNode*>(node)) ? 1 : 0;
    if (marks == children_.size()) key_ = key;
}

bool FrameReuse::replay(uint64_t key, GtkWidget* parent, GtkSnapshot* snapshot) {
    if (!frame_ || key_ != key) return false;
    for (GtkWidget* child : children_)
        if (gtk_widget_get_parent(child) != parent) return false;
    // Pictures are pixels at the scale they were drawn at: at another (the window went to another
    // screen) the views are drawn again.
    const int scale = gtk_widget_get_scale_factor(parent);
    if (!pictured_) {
        pictured_ = true;
        scale_ = scale;
        picture(parent);
    } else if (scale != scale_) {
        return false;
    }
    bool failed = false;
    GskRenderNode* fresh = refreshed(frame_, parent, failed);
    if (failed) {
        if (fresh) gsk_render_node_unref(fresh);
        return false;
    }
    if (fresh) {
        // The next replay starts from this frame: the renderer compares it with the one it drew.
        gsk_render_node_unref(frame_);
        frame_ = fresh;
        paths_.clear();
        notePaths(frame_);
    }
    gtk_snapshot_append_node(snapshot, frame_);
    ++replayed_;
    return true;
}

void FrameReuse::picture(GtkWidget* parent) {
    GtkNative* native = gtk_widget_get_native(parent);
    GskRenderer* renderer = native ? gtk_native_get_renderer(native) : nullptr;
    // The cairo renderer compares a frame with the one before and draws the part that changed:
    // the views' nodes cost it nothing at a caret's frame.
    if (!renderer || GSK_IS_CAIRO_RENDERER(renderer)) return;
    const graphene_rect_t visible =
        GRAPHENE_RECT_INIT(0, 0, float(gtk_widget_get_width(parent)), float(gtk_widget_get_height(parent)));
    GskRenderNode* pictured = FramePicture::of(
        frame_, paths_, [](GskRenderNode* node) { return markOf(node).has_value(); },
        [&](GskRenderNode* mark) {
            graphene_rect_t area;
            const size_t index = markOf(mark).value_or(children_.size());
            if (index >= children_.size() || !gtk_widget_compute_bounds(children_[index], parent, &area))
                gsk_render_node_get_bounds(mark, &area);
            return area;
        },
        renderer, visible, scale_);
    if (!pictured) return;
    gsk_render_node_unref(frame_);
    frame_ = pictured;
    paths_.clear();
    notePaths(frame_);
    ++pictures_;
}

bool FrameReuse::notePaths(GskRenderNode* node) {
    if (markOf(node)) {
        paths_.insert(node);
        return true;
    }
    bool holds = false;
    if (gsk_render_node_get_node_type(node) == GSK_CONTAINER_NODE) {
        for (guint i = 0; i < gsk_container_node_get_n_children(node); ++i)
            holds = notePaths(gsk_container_node_get_child(node, i)) || holds;
    } else if (GskRenderNode* child = wrappedChild(node)) {
        holds = notePaths(child);
    }
    // Any other kind of node: a mark is never drawn under it (the views' own drawing).
    if (holds) paths_.insert(node);
    return holds;
}

GskRenderNode* FrameReuse::refreshed(GskRenderNode* node, GtkWidget* parent, bool& failed) const {
    if (failed || !paths_.count(node)) return nullptr;
    if (const auto mark = markOf(node)) {
        if (*mark >= children_.size()) {
            failed = true;
            return nullptr;
        }
        return markedChild(parent, children_[*mark], gsk_debug_node_get_message(node));
    }
    if (gsk_render_node_get_node_type(node) == GSK_CONTAINER_NODE) {
        const guint count = gsk_container_node_get_n_children(node);
        std::vector<GskRenderNode*> children(count);
        bool changed = false;
        for (guint i = 0; i < count; ++i) {
            GskRenderNode* child = gsk_container_node_get_child(node, i);
            GskRenderNode* fresh = refreshed(child, parent, failed);
            changed = changed || fresh;
            children[i] = fresh ? fresh : gsk_render_node_ref(child);
        }
        GskRenderNode* made = changed ? gsk_container_node_new(children.data(), count) : nullptr;
        for (GskRenderNode* child : children) gsk_render_node_unref(child);
        return made;
    }
    // The node again around its child made afresh.
    GskRenderNode* child = wrappedChild(node);
    if (!child) {
        failed = true;
        return nullptr;
    }
    GskRenderNode* fresh = refreshed(child, parent, failed);
    if (!fresh) return nullptr;
    GskRenderNode* made = rewrapped(node, fresh);
    gsk_render_node_unref(fresh);
    return made;
}

}  // namespace plat::display
