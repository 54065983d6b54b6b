/*
 * Builds the Pango fonts and layouts that text is measured and drawn with. A font name passes
 * through fontDescription, which splits off a weight suffix and falls back to the theme's family;
 * makeLayout combines that description with alignment, wrapping and line limits, and layoutSize
 * reads the result back in the display's units. The family lookups are kept in unlocked static
 * variables, so calls must stay on one thread.
 */
#include "platform/display/TextStyle.h"

#include <cmath>
#include <cstring>
#include <map>

namespace plat::display {

namespace {

struct Weight {
    const char* suffix;
    PangoWeight weight;
};
// Matching is case-sensitive, hence two spellings of semibold. The leading hyphen keeps "-Bold"
// from matching the end of "-SemiBold", so the order of entries does not matter.
constexpr Weight kWeights[] = {
    {"-Bold", PANGO_WEIGHT_BOLD},     {"-Semibold", PANGO_WEIGHT_SEMIBOLD}, {"-SemiBold", PANGO_WEIGHT_SEMIBOLD},
    {"-Medium", PANGO_WEIGHT_MEDIUM}, {"-Light", PANGO_WEIGHT_LIGHT},       {"-Regular", PANGO_WEIGHT_NORMAL},
    {"-Heavy", PANGO_WEIGHT_HEAVY},   {"-Black", PANGO_WEIGHT_ULTRAHEAVY},  {"-Thin", PANGO_WEIGHT_THIN},
};

std::string themeFamily() {
    // The first answer, even the "Sans" fallback, is kept for the rest of the process.
    static std::string family;
    if (!family.empty()) return family;
    gchar* name = nullptr;
    if (GtkSettings* settings = gtk_settings_get_default()) g_object_get(settings, "gtk-font-name", &name, nullptr);
    if (name) {
        PangoFontDescription* description = pango_font_description_from_string(name);
        if (const char* f = pango_font_description_get_family(description)) family = f;
        pango_font_description_free(description);
        g_free(name);
    }
    if (family.empty()) family = "Sans";
    return family;
}

// Whether fontconfig offers the family (else the theme's family is used, as the platform falls
// back to its system face).
bool familyInstalled(const std::string& family) {
    // Listing the families walks the whole font map, so each name is looked up once and misses are
    // remembered as well as hits.
    static std::map<std::string, bool> known;
    auto found = known.find(family);
    if (found != known.end()) return found->second;
    bool installed = false;
    PangoFontMap* map = pango_cairo_font_map_get_default();
    PangoFontFamily** families = nullptr;
    int count = 0;
    pango_font_map_list_families(map, &families, &count);
    for (int i = 0; i < count && !installed; ++i)
        installed = g_ascii_strcasecmp(pango_font_family_get_name(families[i]), family.c_str()) == 0;
    // Only the array is ours to free; the families in it belong to the font map.
    g_free(families);
    known.emplace(family, installed);
    return installed;
}

}  // namespace

// The caller frees the description. "Inter-Semibold" becomes family "Inter" with semibold weight;
// a name that is nothing but a suffix is left whole, because the family must be longer than the
// suffix.
PangoFontDescription* fontDescription(const ui::Font& font) {
    PangoFontDescription* description = pango_font_description_new();
    std::string family = font.name;
    PangoWeight weight = PANGO_WEIGHT_NORMAL;
    for (const Weight& w : kWeights) {
        const size_t length = std::strlen(w.suffix);
        if (family.size() > length && family.compare(family.size() - length, length, w.suffix) == 0) {
            family.resize(family.size() - length);
            weight = w.weight;
            break;
        }
    }
    // The weight found above survives the fallback: a missing "Inter-Bold" is shown in the theme's
    // family, still bold.
    if (family.empty() || family == ui::Font::kSystemName || !familyInstalled(family)) family = themeFamily();
    pango_font_description_set_family(description, family.c_str());
    pango_font_description_set_weight(description, weight);
    // A zero, negative or non-finite size becomes 17, and the cap keeps the scaled value small.
    // The size is absolute, so the screen's resolution does not scale it: 17 is passed as 17 *
    // 1024 = 17408.
    const double size = std::isfinite(font.pointSize) && font.pointSize > 0 ? std::min(font.pointSize, 1000.0) : 17;
    pango_font_description_set_absolute_size(description, size * PANGO_SCALE);
    return description;
}

// The caller owns the returned layout and must unref it. A width of zero or less leaves the text
// unbounded, with no wrapping, ellipsis or height limit taking effect.
PangoLayout* makeLayout(GtkWidget* widget, const std::string& text, const TextLayoutStyle& style) {
    PangoLayout* layout = gtk_widget_create_pango_layout(widget, nullptr);
    if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
        pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
    } else {
        // Bytes that are not UTF-8 are drawn as replacement characters rather than refused.
        gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
        pango_layout_set_text(layout, valid, -1);
        g_free(valid);
    }
    PangoFontDescription* description = fontDescription(style.font);
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
    switch (style.alignment) {
    case ui::TextAlignment::center: pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER); break;
    case ui::TextAlignment::right: pango_layout_set_alignment(layout, PANGO_ALIGN_RIGHT); break;
    case ui::TextAlignment::justified: pango_layout_set_justify(layout, TRUE); break;
    // Natural follows the text's direction (Pango's auto direction does it).
    case ui::TextAlignment::left:
    case ui::TextAlignment::natural: pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT); break;
    }
    // Pango has this on by default, so it must be switched off explicitly for the other
    // alignments; their base direction then comes from the widget's context instead of the text.
    pango_layout_set_auto_dir(layout, style.alignment == ui::TextAlignment::natural);
    // The cap keeps the product inside an int: 1e6 * 1024 is about 1.02e9, under the limit of
    // about 2.15e9.
    if (style.width > 0 && std::isfinite(style.width))
        pango_layout_set_width(layout, static_cast<int>(std::min(style.width, 1e6) * PANGO_SCALE));
    const bool oneLine = style.lines == 1;
    switch (style.lineBreak) {
    case ui::LineBreakMode::byCharWrapping: pango_layout_set_wrap(layout, PANGO_WRAP_CHAR); break;
    case ui::LineBreakMode::byTruncatingHead: pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_START); break;
    case ui::LineBreakMode::byTruncatingMiddle: pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_MIDDLE); break;
    case ui::LineBreakMode::byTruncatingTail: pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END); break;
    case ui::LineBreakMode::byWordWrapping:
    case ui::LineBreakMode::byClipping: pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR); break;
    }
    // A negative height counts lines per paragraph instead of Pango units, so a limit of 3 is
    // passed as -3.
    if (style.width > 0) {
        if (oneLine && style.lineBreak != ui::LineBreakMode::byClipping &&
            style.lineBreak != ui::LineBreakMode::byWordWrapping &&
            style.lineBreak != ui::LineBreakMode::byCharWrapping)
            pango_layout_set_height(layout, -1);
        else if (style.lines > 0)
            pango_layout_set_height(layout, -style.lines);
        else  // no limit: an ellipsizing layout otherwise keeps to one line (Pango's default height)
            pango_layout_set_height(layout, G_MAXINT);
        // Runs last because it undoes the width set above: with one line, word wrapping and a
        // width of 100, keeping that width would let the text wrap onto a second line.
        if (oneLine && pango_layout_get_ellipsize(layout) == PANGO_ELLIPSIZE_NONE)
            pango_layout_set_width(layout, -1);  // one clipped line
    }
    return layout;
}

// Uses the logical size, which covers line height and not just inked pixels; 51200 Pango units
// come back as 50.
ui::Size layoutSize(PangoLayout* layout) {
    int width = 0, height = 0;
    pango_layout_get_size(layout, &width, &height);
    return {double(width) / PANGO_SCALE, double(height) / PANGO_SCALE};
}

// Must cover every member of the style that makeLayout reads, or two different layouts would share
// a digest.
void digestStyle(Digest& digest, const TextLayoutStyle& style) {
    digest.text(style.font.name);
    digest.value(style.font.pointSize);
    digest.value(style.alignment);
    digest.value(style.lineBreak);
    digest.value(style.lines);
    digest.value(style.width);
}

TextLayoutStyle labelStyle(const ui::Label& label, double width) {
    TextLayoutStyle style;
    style.font = label.effectiveFont();
    style.alignment = label.textAlignment();
    style.lineBreak = label.lineBreakMode();
    style.lines = label.numberOfLines();
    style.width = width;
    return style;
}

// The extra alpha is multiplied in before clamping, so 0.8 with 0.5 gives 0.4. Non-finite
// components become 0, since clamping alone would let NaN through.
GdkRGBA toRgba(const ui::Color& color, double alpha) {
    auto clamp = [](double v) { return static_cast<float>(std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0); };
    return GdkRGBA{clamp(color.r), clamp(color.g), clamp(color.b), clamp(color.a * alpha)};
}

}  // namespace plat::display
