/*
 * Takes single-child render nodes apart and builds them again around another child. Both switches
 * cover the same node types, so a node for which wrappedChild gives a child can also be passed to
 * rewrapped; a type added to one belongs in the other too.
 */
#include "platform/display/RenderNodes.h"

namespace plat::display {

GskRenderNode* wrappedChild(GskRenderNode* node) {
    switch (gsk_render_node_get_node_type(node)) {
    case GSK_TRANSFORM_NODE: return gsk_transform_node_get_child(node);
    case GSK_OPACITY_NODE: return gsk_opacity_node_get_child(node);
    case GSK_CLIP_NODE: return gsk_clip_node_get_child(node);
    case GSK_ROUNDED_CLIP_NODE: return gsk_rounded_clip_node_get_child(node);
    case GSK_DEBUG_NODE: return gsk_debug_node_get_child(node);
    default: return nullptr;
    }
}

GskRenderNode* rewrapped(GskRenderNode* node, GskRenderNode* child) {
    switch (gsk_render_node_get_node_type(node)) {
    case GSK_TRANSFORM_NODE: return gsk_transform_node_new(child, gsk_transform_node_get_transform(node));
    case GSK_OPACITY_NODE: return gsk_opacity_node_new(child, gsk_opacity_node_get_opacity(node));
    case GSK_CLIP_NODE: return gsk_clip_node_new(child, gsk_clip_node_get_clip(node));
    case GSK_ROUNDED_CLIP_NODE: return gsk_rounded_clip_node_new(child, gsk_rounded_clip_node_get_clip(node));
    // The new node takes ownership of its message, while the getter only lends the old node's,
    // hence the copy.
    case GSK_DEBUG_NODE: return gsk_debug_node_new(child, g_strdup(gsk_debug_node_get_message(node)));
    default: return nullptr;
    }
}

}  // namespace plat::display
