// A kept frame's views drawn into pictures for the GL renderer (which draws every node of every
// frame where the window's surface keeps no earlier frame, as under Xvfb): the frame looks the same
// pixel for pixel, the widgets' marks stay nodes (drawn afresh at every frame) in the order they
// were drawn among the views, a view drawn after a mark stays over it, and a picture's plain areas
// are colours (textures hold only the drawn ones).

#include <gtest/gtest.h>
#include <gtk/gtk.h>
// The GL renderer's own header is left out of <gsk/gsk.h> in this toolkit's release.
#define __GSK_H_INSIDE__
#include <gsk/gl/gskglrenderer.h>
#undef __GSK_H_INSIDE__

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/display/FramePicture.h"
#include "tests/display/DisplayTestSupport.h"

namespace vemo::test {
namespace {

using plat::display::FramePicture;

constexpr int kWidth = 100, kHeight = 60;

GskRenderNode* color(float r, float g, float b, float a, graphene_rect_t rect) {
    const GdkRGBA rgba{r, g, b, a};
    return gsk_color_node_new(&rgba, &rect);
}

// A widget's drawing as the frame kept marks it.
GskRenderNode* mark(int index, GskRenderNode* drawing) {
    GskRenderNode* marked = gsk_debug_node_new(drawing, g_strdup(("mark " + std::to_string(index)).c_str()));
    gsk_render_node_unref(drawing);
    return marked;
}

GskRenderNode* container(std::vector<GskRenderNode*> children) {
    GskRenderNode* made = gsk_container_node_new(children.data(), guint(children.size()));
    for (GskRenderNode* child : children) gsk_render_node_unref(child);
    return made;
}

GskRenderNode* clipped(GskRenderNode* child, graphene_rect_t clip) {
    GskRenderNode* made = gsk_clip_node_new(child, &clip);
    gsk_render_node_unref(child);
    return made;
}

bool isMark(GskRenderNode* node) {
    return gsk_render_node_get_node_type(node) == GSK_DEBUG_NODE &&
           std::strncmp(gsk_debug_node_get_message(node), "mark ", 5) == 0;
}

// The marks and every node a mark lies under.
bool notePaths(GskRenderNode* node, std::set<const GskRenderNode*>& paths) {
    bool holds = isMark(node);
    if (!holds) switch (gsk_render_node_get_node_type(node)) {
        case GSK_CONTAINER_NODE:
            for (guint i = 0; i < gsk_container_node_get_n_children(node); ++i)
                holds = notePaths(gsk_container_node_get_child(node, i), paths) || holds;
            break;
        case GSK_CLIP_NODE: holds = notePaths(gsk_clip_node_get_child(node), paths); break;
        case GSK_OPACITY_NODE: holds = notePaths(gsk_opacity_node_get_child(node), paths); break;
        default: break;
        }
    if (holds) paths.insert(node);
    return holds;
}

// The top-level nodes of a pictured frame, by kind: 't' a picture (a texture, or colours and
// textures side by side), 'm' a mark (in its clips).
std::string layers(GskRenderNode* pictured) {
    std::string kinds;
    for (guint i = 0; i < gsk_container_node_get_n_children(pictured); ++i) {
        GskRenderNode* node = gsk_container_node_get_child(pictured, i);
        while (gsk_render_node_get_node_type(node) == GSK_CLIP_NODE) node = gsk_clip_node_get_child(node);
        const GskRenderNodeType type = gsk_render_node_get_node_type(node);
        kinds += type == GSK_TEXTURE_NODE || type == GSK_CONTAINER_NODE ? 't' : isMark(node) ? 'm' : '?';
    }
    return kinds;
}

// The area the pictures of a pictured frame draw from textures, in square points.
float textured(GskRenderNode* node) {
    switch (gsk_render_node_get_node_type(node)) {
    case GSK_TEXTURE_NODE: {
        graphene_rect_t bounds;
        gsk_render_node_get_bounds(node, &bounds);
        return bounds.size.width * bounds.size.height;
    }
    case GSK_CONTAINER_NODE: {
        float area = 0;
        for (guint i = 0; i < gsk_container_node_get_n_children(node); ++i)
            area += textured(gsk_container_node_get_child(node, i));
        return area;
    }
    default: return 0;
    }
}

class FramePictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(startDisplayOrFail());
        // Drawing offscreen: on no window's surface.
        renderer_ = gsk_gl_renderer_new();
        GError* error = nullptr;
        const bool realized = gsk_renderer_realize(renderer_, nullptr, &error);
        ASSERT_TRUE(realized) << "the GL renderer did not start: " << (error ? error->message : "");
    }
    void TearDown() override {
        if (renderer_) {
            gsk_renderer_unrealize(renderer_);
            g_object_unref(renderer_);
        }
    }
    GskRenderNode* picture(GskRenderNode* frame) {
        std::set<const GskRenderNode*> paths;
        notePaths(frame, paths);
        return FramePicture::of(
            frame, paths, isMark,
            [](GskRenderNode* node) {
                graphene_rect_t bounds;
                gsk_render_node_get_bounds(node, &bounds);
                return bounds;
            },
            renderer_, GRAPHENE_RECT_INIT(0, 0, kWidth, kHeight), 1);
    }
    // The window's rectangle as `node` draws it, BGRA premultiplied.
    std::vector<uint8_t> pixels(GskRenderNode* node) {
        const graphene_rect_t all = GRAPHENE_RECT_INIT(0, 0, kWidth, kHeight);
        GdkTexture* texture = gsk_renderer_render_texture(renderer_, node, &all);
        std::vector<uint8_t> data(size_t(kWidth * kHeight * 4));
        gdk_texture_download(texture, data.data(), kWidth * 4);
        g_object_unref(texture);
        return data;
    }
    // How many pixels differ by more than rounding.
    int differing(GskRenderNode* a, GskRenderNode* b) {
        const auto pa = pixels(a), pb = pixels(b);
        int differ = 0;
        for (size_t i = 0; i < pa.size(); i += 4)
            for (size_t c = 0; c < 4; ++c)
                if (std::abs(int(pa[i + c]) - int(pb[i + c])) > 2) {
                    ++differ;
                    break;
                }
        return differ;
    }

    GskRenderer* renderer_ = nullptr;
};

TEST_F(FramePictureTest, TheViewsBecomePicturesAroundTheMarksAndTheFrameLooksTheSame) {
    struct Case {
        const char* name;
        GskRenderNode* frame;
        const char* layers;  // what the pictured frame's top level holds, bottom up
        float texturedAtMost;  // the share of the window the pictures draw from textures
    };
    const Case cases[] = {
        // A field's widget on its box, nothing over it: one picture, the mark on top.
        {"mark on top",
         container({color(1, 1, 1, 1, GRAPHENE_RECT_INIT(0, 0, kWidth, kHeight)),
                    color(0.9f, 0.2f, 0.2f, 1, GRAPHENE_RECT_INIT(10, 10, 30, 20)),
                    mark(0, color(0, 0, 1, 1, GRAPHENE_RECT_INIT(12, 12, 10, 10))),
                    color(0.2f, 0.6f, 0.2f, 0.5f, GRAPHENE_RECT_INIT(50, 10, 40, 40))}),
         "tm", 0.7f},
        // A half-clear view drawn after the mark over it (a list's dimming): it stays over it, in a
        // picture of its own; what overlaps nothing sinks into the first picture, the other mark
        // lies on it beside the first.
        {"mark covered",
         container(
             {color(1, 1, 1, 1, GRAPHENE_RECT_INIT(0, 0, kWidth, kHeight)),
              clipped(mark(0, color(0, 0, 1, 1, GRAPHENE_RECT_INIT(5, 5, 30, 30))), GRAPHENE_RECT_INIT(0, 0, 20, 20)),
              color(0, 0, 0, 0.5f, GRAPHENE_RECT_INIT(10, 10, 40, 40)),
              color(0.2f, 0.6f, 0.2f, 1, GRAPHENE_RECT_INIT(60, 10, 30, 30)),
              mark(1, color(1, 0, 0, 1, GRAPHENE_RECT_INIT(70, 45, 10, 10)))}),
         "tmmt", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GskRenderNode* pictured = picture(c.frame);
        ASSERT_NE(pictured, nullptr);
        EXPECT_EQ(layers(pictured), c.layers);
        EXPECT_LE(textured(pictured), c.texturedAtMost * kWidth * kHeight) << "the plain white around the views";
        EXPECT_EQ(differing(c.frame, pictured), 0) << "pixels differ from the frame as drawn";
        gsk_render_node_unref(pictured);
        gsk_render_node_unref(c.frame);
    }
}

TEST_F(FramePictureTest, AMarkInAFadedGroupKeepsTheFrameAsItIs) {
    GskRenderNode* inner = container({color(1, 1, 1, 1, GRAPHENE_RECT_INIT(0, 0, 40, 40)),
                                      mark(0, color(0, 0, 1, 1, GRAPHENE_RECT_INIT(5, 5, 10, 10)))});
    GskRenderNode* faded = gsk_opacity_node_new(inner, 0.5f);
    gsk_render_node_unref(inner);
    EXPECT_EQ(picture(faded), nullptr) << "the group's parts drawn apart would not look the same";
    gsk_render_node_unref(faded);
}

}  // namespace
}  // namespace vemo::test
