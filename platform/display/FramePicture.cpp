#include "platform/display/FramePicture.h"

#include "platform/display/PictureTiles.h"
#include "platform/display/RenderNodes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace plat::display {

namespace {

// A texture can be this many pixels wide and high on any renderer worth using.
constexpr float kLargestPicture = 8192;
// The side of the squares a picture is cut into, in pixels: a plain square is drawn as a colour.
constexpr int kTile = 16;

// One part of a frame in the order it is drawn: a mark, or a node that holds none.
struct Part {
    GskRenderNode* node = nullptr;
    bool mark = false;
    graphene_rect_t area{};  // where it draws, within its clips
    std::vector<GskRenderNode*> clips;  // a mark's clip nodes, outermost first
};

bool overlap(const graphene_rect_t& a, const graphene_rect_t& b) {
    graphene_rect_t both;
    return graphene_rect_intersection(&a, &b, &both) && both.size.width > 0 && both.size.height > 0;
}

graphene_rect_t within(const graphene_rect_t& area, const graphene_rect_t& clip) {
    graphene_rect_t in;
    if (!graphene_rect_intersection(&area, &clip, &in)) return GRAPHENE_RECT_INIT(0, 0, 0, 0);
    return in;
}

class Frame {
public:
    Frame(const std::set<const GskRenderNode*>& paths, const std::function<bool(GskRenderNode*)>& isMark,
          const std::function<graphene_rect_t(GskRenderNode*)>& areaOf)
        : paths_(paths), isMark_(isMark), areaOf_(areaOf) {}

    // Splits `node` into parts; false when a mark lies under a node that cannot be split.
    bool split(GskRenderNode* node, const graphene_rect_t& clip) {
        if (!paths_.count(node) || isMark_(node)) {
            Part part{node, paths_.count(node) > 0, {}, {}};
            graphene_rect_t bounds;
            gsk_render_node_get_bounds(node, &bounds);
            if (part.mark) {
                const graphene_rect_t area = areaOf_(node);
                graphene_rect_union(&bounds, &area, &bounds);
                part.clips = clips_;
            }
            part.area = within(bounds, clip);
            parts_.push_back(std::move(part));
            return true;
        }
        switch (gsk_render_node_get_node_type(node)) {
        case GSK_CONTAINER_NODE:
            for (guint i = 0; i < gsk_container_node_get_n_children(node); ++i)
                if (!split(gsk_container_node_get_child(node, i), clip)) return false;
            return true;
        case GSK_CLIP_NODE:
            return splitClipped(node, gsk_clip_node_get_child(node), *gsk_clip_node_get_clip(node), clip);
        case GSK_ROUNDED_CLIP_NODE:
            return splitClipped(node, gsk_rounded_clip_node_get_child(node),
                                gsk_rounded_clip_node_get_clip(node)->bounds, clip);
        case GSK_DEBUG_NODE: return split(gsk_debug_node_get_child(node), clip);
        default:
            // A faded group or a transform: its parts drawn apart would not look the same.
            return false;
        }
    }

    const std::vector<Part>& parts() const { return parts_; }

    // A copy of `node` holding only the parts `kept` names (marks never), or null when none; `index`
    // numbers the parts as `split` met them.
    GskRenderNode* slice(GskRenderNode* node, const std::vector<bool>& kept, size_t& index) const {
        if (!paths_.count(node) || isMark_(node)) {
            const size_t at = index++;
            return !parts_[at].mark && kept[at] ? gsk_render_node_ref(node) : nullptr;
        }
        if (gsk_render_node_get_node_type(node) == GSK_CONTAINER_NODE) {
            std::vector<GskRenderNode*> children;
            for (guint i = 0; i < gsk_container_node_get_n_children(node); ++i)
                if (GskRenderNode* child = slice(gsk_container_node_get_child(node, i), kept, index))
                    children.push_back(child);
            if (children.empty()) return nullptr;
            GskRenderNode* made = gsk_container_node_new(children.data(), guint(children.size()));
            for (GskRenderNode* child : children) gsk_render_node_unref(child);
            return made;
        }
        // A clip or a debug node (never another kind: see `split`).
        GskRenderNode* inside = slice(wrappedChild(node), kept, index);
        if (!inside) return nullptr;
        GskRenderNode* made = rewrapped(node, inside);
        gsk_render_node_unref(inside);
        return made;
    }

private:
    bool splitClipped(GskRenderNode* node, GskRenderNode* child, const graphene_rect_t& area,
                      const graphene_rect_t& clip) {
        clips_.push_back(node);
        const bool split = this->split(child, within(area, clip));
        clips_.pop_back();
        return split;
    }

    const std::set<const GskRenderNode*>& paths_;
    const std::function<bool(GskRenderNode*)>& isMark_;
    const std::function<graphene_rect_t(GskRenderNode*)>& areaOf_;
    std::vector<Part> parts_;
    std::vector<GskRenderNode*> clips_;
};

// The colour of a plain area's pixel (opaque, see PictureTiles).
GdkRGBA colourOf(uint32_t pixel) {
    return GdkRGBA{float((pixel >> 16) & 0xFF) / 255, float((pixel >> 8) & 0xFF) / 255, float(pixel & 0xFF) / 255, 1};
}

// `texture` (drawn from pixel `left`, `top` of the canvas, `scale` pixels a point) as colours over
// its plain areas and textures of its own pixels over the drawn ones, the clear ones left out: a
// renderer that draws every node of every frame samples only the drawn pixels. Null when it is
// all clear.
GskRenderNode* tiled(GdkTexture* texture, float left, float top, float scale) {
    const int width = gdk_texture_get_width(texture), height = gdk_texture_get_height(texture);
    const size_t stride = size_t(width) * 4;
    std::vector<uint8_t> pixels(stride * size_t(height));
    gdk_texture_download(texture, pixels.data(), stride);
    const std::vector<PictureTiles::Area> areas = PictureTiles::of(pixels.data(), width, height, stride, kTile);
    const auto rectOf = [&](const PictureTiles::Area& area) {
        return GRAPHENE_RECT_INIT((left + float(area.x)) / scale, (top + float(area.y)) / scale,
                                  float(area.width) / scale, float(area.height) / scale);
    };
    if (areas.size() == 1 && areas[0].kind == PictureTiles::Kind::Drawn && areas[0].width == width &&
        areas[0].height == height) {
        const graphene_rect_t all = rectOf(areas[0]);
        return gsk_texture_node_new(texture, &all);
    }
    // The colours first, then the textures: the renderer joins the draws of a kind in a row.
    std::vector<GskRenderNode*> nodes;
    for (const PictureTiles::Area& area : areas) {
        if (area.kind != PictureTiles::Kind::Plain) continue;
        const GdkRGBA colour = colourOf(area.pixel);
        const graphene_rect_t rect = rectOf(area);
        nodes.push_back(gsk_color_node_new(&colour, &rect));
    }
    for (const PictureTiles::Area& area : areas) {
        if (area.kind != PictureTiles::Kind::Drawn) continue;
        // Its own copy of the area's rows: the whole picture's pixels go once it is cut.
        const size_t rowBytes = size_t(area.width) * 4;
        auto* own = static_cast<uint8_t*>(g_malloc(rowBytes * size_t(area.height)));
        for (int row = 0; row < area.height; ++row)
            std::memcpy(own + size_t(row) * rowBytes,
                        pixels.data() + size_t(area.y + row) * stride + size_t(area.x) * 4, rowBytes);
        GBytes* bytes = g_bytes_new_take(own, rowBytes * size_t(area.height));
        GdkTexture* part = gdk_memory_texture_new(area.width, area.height, GDK_MEMORY_DEFAULT, bytes, rowBytes);
        g_bytes_unref(bytes);
        const graphene_rect_t rect = rectOf(area);
        nodes.push_back(gsk_texture_node_new(part, &rect));
        g_object_unref(part);
    }
    if (nodes.empty()) return nullptr;
    GskRenderNode* picture = gsk_container_node_new(nodes.data(), guint(nodes.size()));
    for (GskRenderNode* node : nodes) gsk_render_node_unref(node);
    return picture;
}

// `node` drawn by `renderer` into a texture over its part of `visible`, in whole pixels; null when
// it shows nothing there. `failed` when the renderer could not draw it.
GskRenderNode* pictureOf(GskRenderNode* node, GskRenderer* renderer, const graphene_rect_t& visible, int scale,
                         bool& failed) {
    graphene_rect_t bounds;
    gsk_render_node_get_bounds(node, &bounds);
    const graphene_rect_t shown = within(bounds, visible);
    const float s = float(scale);
    const float left = std::floor(shown.origin.x * s), top = std::floor(shown.origin.y * s);
    const float right = std::ceil((shown.origin.x + shown.size.width) * s);
    const float bottom = std::ceil((shown.origin.y + shown.size.height) * s);
    if (right <= left || bottom <= top) return nullptr;
    if (right - left > kLargestPicture || bottom - top > kLargestPicture) {
        failed = true;
        return nullptr;
    }
    GskRenderNode* drawn = gsk_render_node_ref(node);
    if (scale != 1) {
        GskTransform* scaling = gsk_transform_scale(nullptr, s, s);
        gsk_render_node_unref(drawn);
        drawn = gsk_transform_node_new(node, scaling);
        gsk_transform_unref(scaling);
    }
    const graphene_rect_t viewport = GRAPHENE_RECT_INIT(left, top, right - left, bottom - top);
    GdkTexture* texture = gsk_renderer_render_texture(renderer, drawn, &viewport);
    gsk_render_node_unref(drawn);
    if (!texture) {
        failed = true;
        return nullptr;
    }
    GskRenderNode* picture = tiled(texture, left, top, s);
    g_object_unref(texture);
    return picture;
}

// The mark inside the clips it was drawn in.
GskRenderNode* clipped(const Part& mark) {
    GskRenderNode* node = gsk_render_node_ref(mark.node);
    for (auto it = mark.clips.rbegin(); it != mark.clips.rend(); ++it) {
        GskRenderNode* inside = node;
        node = rewrapped(*it, inside);
        gsk_render_node_unref(inside);
    }
    return node;
}

}  // namespace

GskRenderNode* FramePicture::of(GskRenderNode* frame, const std::set<const GskRenderNode*>& paths,
                                const std::function<bool(GskRenderNode*)>& isMark,
                                const std::function<graphene_rect_t(GskRenderNode*)>& areaOf, GskRenderer* renderer,
                                const graphene_rect_t& visible, int scale) {
    if (!frame || !renderer || scale < 1) return nullptr;
    Frame split(paths, isMark, areaOf);
    if (!split.split(frame, visible)) return nullptr;
    const std::vector<Part>& parts = split.parts();
    // Layers, bottom up: pictures at even levels, marks at odd ones. A part lies above every part
    // drawn before it that it overlaps (a picture may share its level with one), so what overlaps
    // keeps its order and the rest sinks into as few pictures as it can.
    std::vector<int> level(parts.size(), 0);
    int top = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        const bool mark = parts[i].mark;
        level[i] = mark ? 1 : 0;
        for (size_t j = 0; j < i; ++j)
            if (overlap(parts[j].area, parts[i].area))
                level[i] = std::max(level[i], level[j] + (parts[j].mark ? (mark ? 2 : 1) : (mark ? 1 : 0)));
        top = std::max(top, level[i]);
    }
    std::vector<GskRenderNode*> drawn;
    bool failed = false;
    for (int at = 0; at <= top && !failed; ++at) {
        if (at % 2 == 1) {
            for (size_t i = 0; i < parts.size(); ++i)
                if (parts[i].mark && level[i] == at) drawn.push_back(clipped(parts[i]));
            continue;
        }
        std::vector<bool> kept(parts.size());
        for (size_t i = 0; i < parts.size(); ++i) kept[i] = level[i] == at;
        size_t index = 0;
        if (GskRenderNode* layer = split.slice(frame, kept, index)) {
            if (GskRenderNode* picture = pictureOf(layer, renderer, visible, scale, failed)) drawn.push_back(picture);
            gsk_render_node_unref(layer);
        }
    }
    GskRenderNode* pictured = failed ? nullptr : gsk_container_node_new(drawn.data(), guint(drawn.size()));
    for (GskRenderNode* node : drawn) gsk_render_node_unref(node);
    return pictured;
}

}  // namespace plat::display
