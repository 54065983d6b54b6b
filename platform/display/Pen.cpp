/*
 * Draws text, images and embedded toolkit widgets into a GtkSnapshot, with helpers that build the
 * rectangles. Text is laid out anew at each call, while an image's texture is loaded at its first
 * use and kept in textures_ until the Pen is destroyed. image and imageRect both go through
 * texture, so the placement is worked out from the same pixels that are then drawn. Whatever a
 * method pushes or saves on the snapshot it takes off again before it returns, so calls can follow
 * each other freely.
 */
#include "platform/display/Pen.h"

#include <algorithm>
#include <cmath>

namespace plat::display {

graphene_rect_t rectAt(ui::Point origin, ui::Size size) {
    // NaN and infinities become 0, not the nearest bound; finite values are held to a million
    // either way.
    auto safe = [](double v) { return static_cast<float>(std::isfinite(v) ? std::clamp(v, -1e6, 1e6) : 0.0); };
    graphene_rect_t r;
    graphene_rect_init(&r, safe(origin.x), safe(origin.y), std::max(0.0f, safe(size.width)),
                       std::max(0.0f, safe(size.height)));
    return r;
}

GskRoundedRect rounded(const graphene_rect_t& rect, double radius, unsigned corners) {
    GskRoundedRect out;
    // A 40 by 20 rect asked for radius 15 gets 10, so opposite corners never overlap. A NaN radius
    // is replaced first, since it would pass through clamp unchanged.
    const float r = static_cast<float>(
        std::clamp(std::isfinite(radius) ? radius : 0.0, 0.0, double(std::min(rect.size.width, rect.size.height)) / 2));
    gsk_rounded_rect_init_from_rect(&out, &rect, 0);
    // In the order of GskRoundedRect's corner array: top left, top right, bottom right, bottom
    // left.
    const unsigned masks[4] = {ui::kMinXMinYCorner, ui::kMaxXMinYCorner, ui::kMaxXMaxYCorner, ui::kMinXMaxYCorner};
    for (int i = 0; i < 4; ++i)
        if (corners & masks[i]) graphene_size_init(&out.corner[i], r, r);
    return out;
}

Pen::Pen(GtkWidget* widget, std::function<void(ui::View&, GtkSnapshot*)> snapshotChild)
    : widget_(widget), snapshotChild_(std::move(snapshotChild)) {}

Pen::~Pen() {
    // Null entries stand for files that did not load.
    for (auto& [path, texture] : textures_)
        if (texture) g_object_unref(texture);
}

void Pen::child(ui::View& view, GtkSnapshot* snapshot) {
    if (snapshotChild_) snapshotChild_(view, snapshot);
}

void Pen::text(const std::string& text, const graphene_rect_t& rect, const TextLayoutStyle& style, const GdkRGBA& color,
               bool clipToRect, GtkSnapshot* snapshot) {
    PangoLayout* layout = makeLayout(widget_, text, style);
    const ui::Size size = layoutSize(layout);
    // As the platform's labels do (a field's floating label sits in a band narrower than its line).
    const double y = rect.origin.y + (rect.size.height - size.height) / 2;
    // With a 16 high line in a 10 high rect at y 100, y is 97 and the clip runs from 97 to 113, so
    // the line spills 3 above and 3 below.
    graphene_rect_t clip = rect;
    if (!clipToRect && size.height > rect.size.height) {
        clip.origin.y = static_cast<float>(y);
        clip.size.height = static_cast<float>(std::ceil(size.height));
    }
    gtk_snapshot_push_clip(snapshot, &clip);
    gtk_snapshot_save(snapshot);
    // A layout is drawn from the snapshot's own origin, so the origin is moved there and restored
    // afterwards.
    graphene_point_t at = GRAPHENE_POINT_INIT(rect.origin.x, static_cast<float>(y));
    gtk_snapshot_translate(snapshot, &at);
    gtk_snapshot_append_layout(snapshot, layout, &color);
    gtk_snapshot_restore(snapshot);
    gtk_snapshot_pop(snapshot);
    g_object_unref(layout);
}

GdkTexture* Pen::texture(const ui::Image& image) {
    const std::string& path = image.path();
    if (path.empty()) return nullptr;
    auto found = textures_.find(path);
    if (found != textures_.end()) return found->second;
    GError* error = nullptr;
    GdkTexture* loaded = gdk_texture_new_from_filename(path.c_str(), &error);
    if (error) g_error_free(error);
    // The map holds the reference that the destructor drops, and callers borrow the pointer. Each
    // path is tried once in the Pen's lifetime, so a later change to the file does not show.
    textures_.emplace(path, loaded);  // a missing or unreadable image is remembered as none
    return loaded;
}

std::optional<graphene_rect_t> Pen::imageRect(const ui::Image& image, const graphene_rect_t& rect,
                                              ui::ContentMode mode) {
    GdkTexture* tex = texture(image);
    if (!tex || rect.size.width <= 0 || rect.size.height <= 0) return std::nullopt;
    const double iw = gdk_texture_get_width(tex), ih = gdk_texture_get_height(tex);
    if (iw <= 0 || ih <= 0) return std::nullopt;
    const double sx = rect.size.width / iw, sy = rect.size.height / ih;
    // For a 200 by 100 image in a 100 by 100 rect, sx is 0.5 and sy is 1. Fit takes 0.5 and gives
    // 100 by 50, starting 25 down; fill takes 1 and gives 200 by 100, starting 50 left of the
    // rect.
    double scale = 1;
    switch (mode) {
    case ui::ContentMode::scaleToFill: return rect;
    case ui::ContentMode::scaleAspectFit: scale = std::min(sx, sy); break;
    case ui::ContentMode::scaleAspectFill: scale = std::max(sx, sy); break;
    case ui::ContentMode::center: {
        // A 64 pixel square texture whose image size is 32 is scaled by 0.5; without a positive
        // width the pixels are drawn one to one.
        const ui::Size logical = image.size().width > 0 ? image.size() : ui::Size{iw, ih};
        scale = std::min(logical.width / iw, logical.height / ih);
        break;
    }
    }
    const double w = iw * scale, h = ih * scale;
    return rectAt({rect.origin.x + (rect.size.width - w) / 2, rect.origin.y + (rect.size.height - h) / 2}, {w, h});
}

void Pen::image(const ui::Image& image, const graphene_rect_t& rect, ui::ContentMode mode,
                const std::optional<ui::Color>& tint, GtkSnapshot* snapshot) {
    GdkTexture* tex = texture(image);
    const auto target = imageRect(image, rect, mode);
    if (!target) return;
    // Fill and center can give a target larger than rect.
    gtk_snapshot_push_clip(snapshot, &rect);
    if (tint) {
        // A template image: its shape in the tint colour (alpha kept, colour replaced).
        graphene_matrix_t matrix;
        // Only alpha survives the matrix, multiplied by the tint's; the colour comes wholly from
        // the offset. A pixel of alpha 0.5 under a tint of alpha 0.5 ends at 0.25.
        float values[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, static_cast<float>(tint->a)};
        graphene_matrix_init_from_float(&matrix, values);
        graphene_vec4_t offset;
        graphene_vec4_init(&offset, static_cast<float>(tint->r), static_cast<float>(tint->g),
                           static_cast<float>(tint->b), 0);
        gtk_snapshot_push_color_matrix(snapshot, &matrix, &offset);
    }
    gtk_snapshot_append_texture(snapshot, tex, &*target);
    // The colour matrix comes off first, then the clip, in reverse order of pushing.
    if (tint) gtk_snapshot_pop(snapshot);
    gtk_snapshot_pop(snapshot);
}

}  // namespace plat::display
