#pragma once
// Platform fonts and text attributes as Pango sees them (internal to platform/display). A font's
// face name maps to a family and weight ("Name-Bold" → Name, bold); the system face and a face
// fontconfig does not know are the theme's font family (`gtk-font-name`). A point is one pixel at
// the window's scale 1. Main thread only (reads the toolkit's settings).

#include <gtk/gtk.h>

#include <optional>
#include <string>

#include "platform/display/Digest.h"
#include "platform/foundation/Export.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Label.h"

namespace plat::display {

// A new description for `font` (free with pango_font_description_free).
PangoFontDescription* fontDescription(const ui::Font& font);

struct TextLayoutStyle {
    ui::Font font = ui::Font::defaultLabel();
    ui::TextAlignment alignment = ui::TextAlignment::natural;
    ui::LineBreakMode lineBreak = ui::LineBreakMode::byTruncatingTail;
    int lines = 1;  // 0: no limit
    double width = -1;  // < 0: no wrapping width
};
// Folds in every field above (a field added to the style is added here too).
void digestStyle(Digest& digest, const TextLayoutStyle& style);

// A layout of `text` in `widget`'s Pango context (unref with g_object_unref).
PLAT_EXPORT PangoLayout* makeLayout(GtkWidget* widget, const std::string& text, const TextLayoutStyle& style);
// The layout's logical size in points.
PLAT_EXPORT ui::Size layoutSize(PangoLayout* layout);
// The style a label draws and measures with (`width`: its frame width when it wraps).
PLAT_EXPORT TextLayoutStyle labelStyle(const ui::Label& label, double width);

GdkRGBA toRgba(const ui::Color& color, double alpha = 1);

}  // namespace plat::display
