/*
 * Renders a window's content offscreen and reads it back as RGBA bytes with straight alpha, which
 * can be looked up by pixel or saved as a PNG. capture draws the content widget through a
 * paintable into a render node, has the window's own renderer turn that into a texture, then
 * downloads and converts it. It gives nothing when the window is not mapped, has no content or
 * size, or draws nothing.
 */
#include "platform/display/Screenshot.h"

#include <gtk/gtk.h>

#include "platform/display/Display.h"

namespace plat::display {

ui::Color Pixels::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return ui::Color::clear();
    // Rows are packed without padding: in a picture 10 wide, pixel (3, 2) starts at byte 92.
    const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 4;
    return ui::Color::rgb(rgba[i] / 255.0, rgba[i + 1] / 255.0, rgba[i + 2] / 255.0, rgba[i + 3] / 255.0);
}

bool Pixels::savePng(const std::string& path) const {
    if (width <= 0 || height <= 0) return false;
    GBytes* bytes = g_bytes_new(rgba.data(), rgba.size());
    // This format means alpha that is not premultiplied, as capture stores it. The texture keeps
    // its own reference to the bytes.
    GdkTexture* texture = gdk_memory_texture_new(width, height, GDK_MEMORY_R8G8B8A8, bytes, size_t(width) * 4);
    g_bytes_unref(bytes);
    const bool saved = gdk_texture_save_to_png(texture, path.c_str());
    g_object_unref(texture);
    return saved;
}

std::optional<Pixels> capture(const ui::Window& window) {
    auto* gtkWindow = static_cast<GtkWindow*>(Display::nativeWindow(window));
    if (!gtkWindow || !gtk_widget_get_mapped(GTK_WIDGET(gtkWindow))) return std::nullopt;
    GtkWidget* content = gtk_window_get_child(gtkWindow);
    if (!content) return std::nullopt;
    const int width = gtk_widget_get_width(content), height = gtk_widget_get_height(content);
    if (width <= 0 || height <= 0) return std::nullopt;
    GdkPaintable* paintable = gtk_widget_paintable_new(content);
    GtkSnapshot* snapshot = gtk_snapshot_new();
    gdk_paintable_snapshot(paintable, snapshot, width, height);
    // This also frees the snapshot; the node is null when nothing was drawn.
    GskRenderNode* node = gtk_snapshot_free_to_node(snapshot);
    g_object_unref(paintable);
    if (!node) return std::nullopt;
    GskRenderer* renderer = gtk_native_get_renderer(GTK_NATIVE(gtkWindow));
    graphene_rect_t viewport = GRAPHENE_RECT_INIT(0, 0, float(width), float(height));
    GdkTexture* texture = gsk_renderer_render_texture(renderer, node, &viewport);
    gsk_render_node_unref(node);
    if (!texture) return std::nullopt;
    Pixels pixels;
    // The buffers are sized from the texture itself, not from the widget.
    pixels.width = gdk_texture_get_width(texture);
    pixels.height = gdk_texture_get_height(texture);
    std::vector<uint8_t> bgra(size_t(pixels.width) * size_t(pixels.height) * 4);
    gdk_texture_download(texture, bgra.data(), size_t(pixels.width) * 4);
    g_object_unref(texture);
    // Cairo's layout: premultiplied ARGB in native order (B, G, R, A on little-endian machines).
    pixels.rgba.resize(bgra.size());
    for (size_t i = 0; i < bgra.size(); i += 4) {
        const uint8_t a = bgra[i + 3];
        // A stored 64 under alpha 128 becomes 127. Alpha 0 gives 0 to avoid dividing by it, and
        // the cap keeps a channel larger than its alpha from wrapping.
        auto unpremultiply = [a](uint8_t c) { return a == 0 ? uint8_t(0) : uint8_t(std::min(255, c * 255 / a)); };
        pixels.rgba[i] = unpremultiply(bgra[i + 2]);
        pixels.rgba[i + 1] = unpremultiply(bgra[i + 1]);
        pixels.rgba[i + 2] = unpremultiply(bgra[i]);
        pixels.rgba[i + 3] = a;
    }
    return pixels;
}

}  // namespace plat::display
