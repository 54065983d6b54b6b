#include "platform/display/Painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/display/Digest.h"
#include "platform/display/LabelDrawing.h"
#include "platform/display/NativeChildren.h"
#include "platform/display/TextStyle.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolbar.h"

namespace plat::display {

namespace {

using ui::Color;

constexpr Color kSystemTint{0, 0.478, 1, 1};
constexpr Color kSeparator{0.78, 0.78, 0.8, 1};

bool finite(double v) { return std::isfinite(v); }

graphene_rect_t rectAt(ui::Point origin, ui::Size size) {
    auto safe = [](double v) { return static_cast<float>(finite(v) ? std::clamp(v, -1e6, 1e6) : 0.0); };
    graphene_rect_t r;
    graphene_rect_init(&r, safe(origin.x), safe(origin.y), std::max(0.0f, safe(size.width)),
                       std::max(0.0f, safe(size.height)));
    return r;
}

GskRoundedRect rounded(const graphene_rect_t& rect, double radius, unsigned corners) {
    GskRoundedRect out;
    const float r = static_cast<float>(
        std::clamp(finite(radius) ? radius : 0.0, 0.0, double(std::min(rect.size.width, rect.size.height)) / 2));
    gsk_rounded_rect_init_from_rect(&out, &rect, 0);
    const unsigned masks[4] = {ui::kMinXMinYCorner, ui::kMaxXMinYCorner, ui::kMaxXMaxYCorner, ui::kMinXMaxYCorner};
    for (int i = 0; i < 4; ++i)
        if (corners & masks[i]) graphene_size_init(&out.corner[i], r, r);
    return out;
}

// Thin bars over the right and bottom edges of a scroll view whose content is larger than it, as
// overlay scroll bars show: the visible part's length against the whole, and where it lies.
void paintIndicators(const ui::ScrollView& scroll, const graphene_rect_t& rect, GtkSnapshot* snapshot) {
    constexpr double kThickness = 3, kInset = 2, kShortest = 20;
    const ui::Size content = scroll.contentSize();
    const ui::Point offset = scroll.contentOffset();
    const GdkRGBA color{0, 0, 0, 0.35f};
    for (const bool vertical : {true, false}) {
        const double view = vertical ? rect.size.height : rect.size.width;
        const double whole = vertical ? content.height : content.width;
        if (!(whole > view + 0.5) || view < 2 * kShortest) continue;
        const double track = view - 2 * kInset;
        const double length = std::max(kShortest, track * view / whole);
        const double at = (track - length) * std::clamp((vertical ? offset.y : offset.x) / (whole - view), 0.0, 1.0);
        const graphene_rect_t bar =
            vertical ? rectAt({rect.origin.x + rect.size.width - kInset - kThickness, rect.origin.y + kInset + at},
                              {kThickness, length})
                     : rectAt({rect.origin.x + kInset + at, rect.origin.y + rect.size.height - kInset - kThickness},
                              {length, kThickness});
        const GskRoundedRect shape = rounded(
            bar, kThickness / 2, ui::kMinXMinYCorner | ui::kMaxXMinYCorner | ui::kMaxXMaxYCorner | ui::kMinXMaxYCorner);
        gtk_snapshot_push_rounded_clip(snapshot, &shape);
        gtk_snapshot_append_color(snapshot, &color, &bar);
        gtk_snapshot_pop(snapshot);
    }
}

// Everything the painter reads, folded into one number.
void hashView(ui::View& view, Digest& hash) {
    hash.value(&view);
    hash.value(view.frame());
    hash.value(view.bounds().origin);
    hash.value(view.isHidden());
    hash.value(view.alpha());
    hash.color(view.ui::View::backgroundColor());
    hash.color(view.tintColor());
    hash.value(view.clipsToBounds());
    const ui::Layer& layer = view.layer();
    hash.value(layer.cornerRadius);
    hash.color(layer.borderColor);
    hash.value(layer.borderWidth);
    hash.value(layer.shadowColor);
    hash.value(layer.shadowOpacity);
    hash.value(layer.shadowOffset);
    hash.value(layer.shadowRadius);
    hash.value(layer.maskedCorners);
    if (auto* label = dynamic_cast<ui::Label*>(&view)) {
        LabelDrawing::of(*label).digestDrawn(hash);
    } else if (auto* button = dynamic_cast<ui::Button*>(&view)) {
        hash.text(button->currentTitle());
        hash.color(button->titleColor(button->state()));
        hash.value(button->state());
        hash.value(button->currentImage().get());
    } else if (auto* image = dynamic_cast<ui::ImageView*>(&view)) {
        hash.value(image->image().get());
        hash.value(image->contentMode());
    } else if (auto* control = dynamic_cast<ui::Switch*>(&view)) {
        hash.value(control->isOn());
        hash.color(control->onTintColor());
    } else if (auto* field = dynamic_cast<ui::TextField*>(&view)) {
        hash.value(field->isEnabled());
    } else if (auto* spinner = dynamic_cast<ui::ActivityIndicator*>(&view)) {
        hash.value(spinner->isAnimating());
    } else if (auto* scroll = dynamic_cast<ui::ScrollView*>(&view)) {
        hash.value(scroll->contentSize());
    } else if (auto* bar = dynamic_cast<ui::Toolbar*>(&view)) {
        for (auto& item : bar->items()) {
            hash.bytes(item->title().data(), item->title().size());
            hash.value(item->isEnabled());
        }
    }
    for (auto& sub : view.subviews()) hashView(*sub, hash);
}

}  // namespace

Painter::Painter(GtkWidget* widget, std::function<void(ui::View&, GtkSnapshot*)> snapshotField)
    : widget_(widget), snapshotField_(std::move(snapshotField)) {}

Painter::~Painter() {
    for (auto& [path, texture] : textures_)
        if (texture) g_object_unref(texture);
}

uint64_t Painter::signature(ui::View& root) {
    Digest hash;
    hashView(root, hash);
    return hash.h;
}

void Painter::paint(ui::View& root, ui::Point origin, GtkSnapshot* snapshot) {
    paintView(root, {origin.x - root.frame().origin.x, origin.y - root.frame().origin.y}, snapshot);
}

// `origin`: where the superview's bounds origin lies in window coordinates.
void Painter::paintView(ui::View& view, ui::Point origin, GtkSnapshot* snapshot) {
    if (view.isHidden() || !(view.alpha() >= 0.01)) return;
    const ui::Rect frame = view.frame();
    const ui::Point at{origin.x + frame.origin.x, origin.y + frame.origin.y};
    const graphene_rect_t rect = rectAt(at, frame.size);
    const ui::Layer& layer = view.layer();
    const bool faded = view.alpha() < 1;
    if (faded) gtk_snapshot_push_opacity(snapshot, std::clamp(view.alpha(), 0.0, 1.0));

    const GskRoundedRect outline = rounded(rect, layer.cornerRadius, layer.maskedCorners);
    if (layer.shadowOpacity > 0 && finite(layer.shadowRadius)) {
        const GdkRGBA shadow = toRgba(layer.shadowColor, layer.shadowOpacity);
        gtk_snapshot_append_outset_shadow(snapshot, &outline, &shadow, static_cast<float>(layer.shadowOffset.width),
                                          static_cast<float>(layer.shadowOffset.height), 0,
                                          static_cast<float>(std::clamp(layer.shadowRadius * 2, 0.0, 200.0)));
    }
    // The colour the view itself is filled with: a subclass may give its colour property another
    // meaning (the drop-down list's names its table's colour, not the window-wide view's).
    if (auto background = view.ui::View::backgroundColor(); background && background->a > 0) {
        const GdkRGBA color = toRgba(*background);
        if (layer.cornerRadius > 0) {
            gtk_snapshot_push_rounded_clip(snapshot, &outline);
            gtk_snapshot_append_color(snapshot, &color, &rect);
            gtk_snapshot_pop(snapshot);
        } else {
            gtk_snapshot_append_color(snapshot, &color, &rect);
        }
    }
    if (layer.borderWidth > 0 && layer.borderColor && finite(layer.borderWidth)) {
        const float w = static_cast<float>(std::min(layer.borderWidth, 100.0));
        const float widths[4] = {w, w, w, w};
        const GdkRGBA c = toRgba(*layer.borderColor);
        const GdkRGBA colors[4] = {c, c, c, c};
        gtk_snapshot_append_border(snapshot, &outline, widths, colors);
    }

    paintContent(view, rect, snapshot);

    if (!view.subviews().empty()) {
        // A scroll view always shows its content within its bounds.
        const bool clip = view.clipsToBounds() || dynamic_cast<const ui::ScrollView*>(&view);
        if (clip) {
            if (layer.cornerRadius > 0)
                gtk_snapshot_push_rounded_clip(snapshot, &outline);
            else
                gtk_snapshot_push_clip(snapshot, &rect);
        }
        const ui::Point inner{at.x - view.bounds().origin.x, at.y - view.bounds().origin.y};
        for (auto& sub : std::vector<Ref<ui::View>>(view.subviews())) paintView(*sub, inner, snapshot);
        if (auto* scroll = dynamic_cast<const ui::ScrollView*>(&view)) paintIndicators(*scroll, rect, snapshot);
        if (clip) gtk_snapshot_pop(snapshot);
    }
    if (faded) gtk_snapshot_pop(snapshot);
}

void Painter::paintFocusRing(const ui::Rect& rect, const ui::View& view, GtkSnapshot* snapshot) {
    // Two points clear of the view, three wide, in the system's tint: seen on white, on grey and on
    // a coloured button alike.
    constexpr double kGap = 2, kWidth = 3;
    const graphene_rect_t ring = rectAt({rect.minX() - kGap - kWidth, rect.minY() - kGap - kWidth},
                                        {rect.width() + 2 * (kGap + kWidth), rect.height() + 2 * (kGap + kWidth)});
    const double radius = view.layer().cornerRadius > 0 ? view.layer().cornerRadius + kGap + kWidth : kWidth;
    const GskRoundedRect shape = rounded(ring, radius, ui::kAllCorners);
    const float widths[4] = {float(kWidth), float(kWidth), float(kWidth), float(kWidth)};
    const GdkRGBA c = toRgba(kSystemTint);
    const GdkRGBA colors[4] = {c, c, c, c};
    gtk_snapshot_append_border(snapshot, &shape, widths, colors);
}

void Painter::paintContent(ui::View& view, const graphene_rect_t& rect, GtkSnapshot* snapshot) {
    if (auto* label = dynamic_cast<ui::Label*>(&view)) {
        const LabelDrawing drawing = LabelDrawing::of(*label);
        if (!drawing.text.empty())
            paintText(drawing.text, rect, drawing.drawnStyle(rect.size.width), toRgba(drawing.color), drawing.clips,
                      snapshot);
        return;
    }
    if (auto* button = dynamic_cast<ui::Button*>(&view)) {
        const auto title = button->currentTitle();
        Ref<ui::Image> image = button->currentImage();
        const bool disabled = !button->isEnabled();
        const bool explicitColor = button->titleColor(button->state()).has_value();
        Color color =
            button->titleColor(button->state())
                .value_or(button->buttonType() == ui::ButtonType::system ? view.tintColor().value_or(kSystemTint)
                                                                         : Color::white());
        double alpha = disabled && !explicitColor ? 0.5 : (button->isHighlighted() ? 0.7 : 1);
        graphene_rect_t textRect = rect;
        if (image && texture(*image)) {
            const ui::Size size = image->size();
            const double w = std::min<double>(size.width, rect.size.width),
                         h = std::min<double>(size.height, rect.size.height);
            const bool alone = !title || title->empty();
            const double x = alone ? rect.origin.x + (rect.size.width - w) / 2 : rect.origin.x + 8;
            const graphene_rect_t imageRect = rectAt({x, rect.origin.y + (rect.size.height - h) / 2}, {w, h});
            paintImage(*image, imageRect, ui::ContentMode::scaleAspectFit,
                       image->renderingMode() == ui::RenderingMode::alwaysTemplate ? view.tintColor() : std::nullopt,
                       snapshot);
            if (!alone) {
                textRect.origin.x += static_cast<float>(w + 12);
                textRect.size.width = std::max(0.0f, textRect.size.width - static_cast<float>(w + 12));
            }
        }
        if (title && !title->empty()) {
            TextLayoutStyle style = labelStyle(button->titleLabel(), textRect.size.width);
            if (style.alignment == ui::TextAlignment::natural) style.alignment = ui::TextAlignment::center;
            paintText(*title, textRect, style, toRgba(color, alpha), view.clipsToBounds(), snapshot);
        }
        return;
    }
    if (auto* imageView = dynamic_cast<ui::ImageView*>(&view)) {
        if (imageView->image()) {
            const auto mode = imageView->image()->renderingMode();
            std::optional<Color> tint;
            if (mode == ui::RenderingMode::alwaysTemplate) tint = view.tintColor().value_or(kSystemTint);
            paintImage(*imageView->image(), rect, view.contentMode(), tint, snapshot);
        }
        return;
    }
    if (auto* control = dynamic_cast<ui::Switch*>(&view)) {
        // The platform's switch: a 51×31 pill with a round knob, on the left when off.
        const graphene_rect_t pill = rectAt({rect.origin.x, rect.origin.y}, {51, 31});
        const GskRoundedRect shape = rounded(pill, 15.5, ui::kAllCorners);
        const GdkRGBA track = control->isOn() ? toRgba(control->onTintColor().value_or(Color::rgb(0.2, 0.78, 0.35)))
                                              : toRgba(Color::white(0.9));
        gtk_snapshot_push_rounded_clip(snapshot, &shape);
        gtk_snapshot_append_color(snapshot, &track, &pill);
        gtk_snapshot_pop(snapshot);
        const float knobX = pill.origin.x + (control->isOn() ? 22.0f : 2.0f);
        const graphene_rect_t knob = rectAt({knobX, pill.origin.y + 2.0}, {27, 27});
        const GskRoundedRect round = rounded(knob, 13.5, ui::kAllCorners);
        const GdkRGBA shadow = toRgba(Color::black(), 0.2);
        gtk_snapshot_append_outset_shadow(snapshot, &round, &shadow, 0, 1, 0, 2);
        const GdkRGBA white = toRgba(Color::white());
        gtk_snapshot_push_rounded_clip(snapshot, &round);
        gtk_snapshot_append_color(snapshot, &white, &knob);
        gtk_snapshot_pop(snapshot);
        return;
    }
    if (auto* spinner = dynamic_cast<ui::ActivityIndicator*>(&view)) {
        if (!spinner->isAnimating()) return;
        // Eight spokes fading round the centre (a still frame: the window redraws on changes).
        const double cx = rect.origin.x + rect.size.width / 2.0, cy = rect.origin.y + rect.size.height / 2.0;
        const double r = std::max(4.0, std::min<double>(rect.size.width, rect.size.height) / 2.0);
        const Color color = spinner->color().value_or(Color::white(0.45));
        for (int i = 0; i < 8; ++i) {
            const double angle = i * M_PI / 4;
            const double x = cx + std::cos(angle) * r * 0.6, y = cy + std::sin(angle) * r * 0.6;
            const graphene_rect_t dot = rectAt({x - r * 0.15, y - r * 0.15}, {r * 0.3, r * 0.3});
            const GskRoundedRect shape = rounded(dot, r * 0.15, ui::kAllCorners);
            const GdkRGBA c = toRgba(color, 0.25 + 0.75 * i / 7.0);
            gtk_snapshot_push_rounded_clip(snapshot, &shape);
            gtk_snapshot_append_color(snapshot, &c, &dot);
            gtk_snapshot_pop(snapshot);
        }
        return;
    }
    if (auto* field = dynamic_cast<ui::TextField*>(&view)) {
        if (field->borderStyle() == ui::TextBorderStyle::roundedRect && !view.layer().borderColor) {
            const GskRoundedRect shape = rounded(rect, 5, ui::kAllCorners);
            const float widths[4] = {1, 1, 1, 1};
            const GdkRGBA c = toRgba(kSeparator);
            const GdkRGBA colors[4] = {c, c, c, c};
            gtk_snapshot_append_border(snapshot, &shape, widths, colors);
        }
        if (snapshotField_) snapshotField_(*field, snapshot);
        return;
    }
    if (NativeChildren::widgetOf(view)) {
        if (snapshotField_) snapshotField_(view, snapshot);
        return;
    }
    if (auto* bar = dynamic_cast<ui::Toolbar*>(&view)) {
        if (!view.backgroundColor()) {
            const GdkRGBA color =
                toRgba(bar->barStyle() == ui::BarStyle::black ? Color::white(0.1) : Color::white(0.97));
            gtk_snapshot_append_color(snapshot, &color, &rect);
        }
        const GdkRGBA line = toRgba(kSeparator);
        const graphene_rect_t top = rectAt({rect.origin.x, rect.origin.y}, {rect.size.width, 0.5});
        gtk_snapshot_append_color(snapshot, &line, &top);
        for (auto& item : bar->items()) {
            ui::View* slot = item->view();
            if (item->isFlexibleSpace() || !slot) continue;
            TextLayoutStyle style;
            style.font = ui::Font::system(17);
            style.alignment = ui::TextAlignment::center;
            const ui::Rect f = slot->frame();
            const graphene_rect_t itemRect = rectAt({rect.origin.x + f.origin.x, rect.origin.y + f.origin.y}, f.size);
            style.width = itemRect.size.width;
            paintText(item->title(), itemRect, style,
                      toRgba(view.tintColor().value_or(kSystemTint), item->isEnabled() ? 1 : 0.4), true, snapshot);
        }
        return;
    }
    if (auto* table = dynamic_cast<ui::TableView*>(&view)) {
        const GdkRGBA line = toRgba(table->separatorColor().value_or(kSeparator));
        for (auto& path : table->indexPathsForVisibleRows()) {
            auto cell = table->cellForRow(path);
            if (!cell) continue;
            const ui::Rect f = cell->frame();
            const double y = rect.origin.y + f.maxY() - table->contentOffset().y - 0.5;
            const graphene_rect_t sep =
                rectAt({rect.origin.x + 15, y}, {std::max(0.0, double(rect.size.width) - 15), 0.5});
            gtk_snapshot_append_color(snapshot, &line, &sep);
        }
        return;
    }
}

void Painter::paintText(const std::string& text, const graphene_rect_t& rect, const TextLayoutStyle& style,
                        const GdkRGBA& color, bool clipToFrame, GtkSnapshot* snapshot) {
    PangoLayout* layout = makeLayout(widget_, text, style);
    const ui::Size size = layoutSize(layout);
    // Text sits in the vertical middle of its frame, as the platform's labels do. A line taller
    // than a frame that does not clip spills above and below it whole (a field's floating label
    // sits in a band narrower than its line); sideways the frame always bounds it.
    const double y = rect.origin.y + (rect.size.height - size.height) / 2;
    graphene_rect_t clip = rect;
    if (!clipToFrame && size.height > rect.size.height) {
        clip.origin.y = static_cast<float>(y);
        clip.size.height = static_cast<float>(std::ceil(size.height));
    }
    gtk_snapshot_push_clip(snapshot, &clip);
    gtk_snapshot_save(snapshot);
    graphene_point_t at = GRAPHENE_POINT_INIT(rect.origin.x, static_cast<float>(y));
    gtk_snapshot_translate(snapshot, &at);
    gtk_snapshot_append_layout(snapshot, layout, &color);
    gtk_snapshot_restore(snapshot);
    gtk_snapshot_pop(snapshot);
    g_object_unref(layout);
}

GdkTexture* Painter::texture(const ui::Image& image) {
    const std::string& path = image.path();
    if (path.empty()) return nullptr;
    auto found = textures_.find(path);
    if (found != textures_.end()) return found->second;
    GError* error = nullptr;
    GdkTexture* loaded = gdk_texture_new_from_filename(path.c_str(), &error);
    if (error) g_error_free(error);
    textures_.emplace(path, loaded);  // a missing or unreadable image is remembered as none
    return loaded;
}

void Painter::paintImage(const ui::Image& image, const graphene_rect_t& rect, ui::ContentMode mode,
                         const std::optional<Color>& tint, GtkSnapshot* snapshot) {
    GdkTexture* tex = texture(image);
    if (!tex || rect.size.width <= 0 || rect.size.height <= 0) return;
    const double iw = gdk_texture_get_width(tex), ih = gdk_texture_get_height(tex);
    if (iw <= 0 || ih <= 0) return;
    graphene_rect_t target = rect;
    const double sx = rect.size.width / iw, sy = rect.size.height / ih;
    double scale = 1;
    switch (mode) {
    case ui::ContentMode::scaleToFill: break;
    case ui::ContentMode::scaleAspectFit: scale = std::min(sx, sy); break;
    case ui::ContentMode::scaleAspectFill: scale = std::max(sx, sy); break;
    case ui::ContentMode::center: {
        const ui::Size logical = image.size().width > 0 ? image.size() : ui::Size{iw, ih};
        scale = std::min(logical.width / iw, logical.height / ih);
        break;
    }
    }
    if (mode != ui::ContentMode::scaleToFill) {
        const double w = iw * scale, h = ih * scale;
        target =
            rectAt({rect.origin.x + (rect.size.width - w) / 2, rect.origin.y + (rect.size.height - h) / 2}, {w, h});
    }
    gtk_snapshot_push_clip(snapshot, &rect);
    if (tint) {
        // A template image: its shape in the tint colour (alpha kept, colour replaced).
        graphene_matrix_t matrix;
        float values[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, static_cast<float>(tint->a)};
        graphene_matrix_init_from_float(&matrix, values);
        graphene_vec4_t offset;
        graphene_vec4_init(&offset, static_cast<float>(tint->r), static_cast<float>(tint->g),
                           static_cast<float>(tint->b), 0);
        gtk_snapshot_push_color_matrix(snapshot, &matrix, &offset);
    }
    gtk_snapshot_append_texture(snapshot, tex, &target);
    if (tint) gtk_snapshot_pop(snapshot);
    gtk_snapshot_pop(snapshot);
}

}  // namespace plat::display
