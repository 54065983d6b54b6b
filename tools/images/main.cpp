// vemo-images: draws one PNG per image name the brand catalogue and the test-card list use, into
// <bundle>/Images/<name>.png, with cairo (shapes, antialiased) and Pango (text): a rounded card in
// the brand's colour with its name, round status badges, the drop-down fields' arrow and the
// test-card button's disc. The output is the same bytes at every run: text is laid out in one
// named font at absolute pixel sizes, without hinting, and the PNG carries no time or text chunk.
//   vemo-images <bundle directory>
#include <cairo.h>
#include <pango/pangocairo.h>
#include <sys/stat.h>

#include <cstdint>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Rgb {
    std::uint8_t r, g, b;
};

struct CardImage {
    const char* name;
    const char* label;
    Rgb colour;
};

// Every logo name of the brand catalogue (29), with its label and colour.
const CardImage kCards[] = {
    {"ImgDefaultCard", "CARD", {0x8a, 0x93, 0x9b}},
    {"ImgCBCard", "CB", {0x00, 0x6a, 0x8e}},
    {"ImgVisaCard", "VISA", {0x1a, 0x1f, 0x71}},
    {"ImgMastercardCard", "MASTERCARD", {0xeb, 0x00, 0x1b}},
    {"ImgAmexCard", "AMEX", {0x2e, 0x77, 0xbb}},
    {"ImgBanContactCard", "BANCONTACT", {0x00, 0x5a, 0x9c}},
    {"ImgMaestroCard", "MAESTRO", {0x00, 0x99, 0xdf}},
    {"ImgVisaElectronCard", "ELECTRON", {0x1a, 0x1f, 0x71}},
    {"ImgDinersCard", "DINERS", {0x00, 0x4a, 0x97}},
    {"ImgDiscoverCard", "DISCOVER", {0xf4, 0x79, 0x20}},
    {"ImgJCBCard", "JCB", {0x0b, 0x8a, 0x3e}},
    {"ImgApetizCard", "APETIZ", {0xe6, 0x4a, 0x19}},
    {"ImgAuraCard", "AURA", {0x6a, 0x1b, 0x9a}},
    {"ImgCabalDebitCard", "CABAL DEBIT", {0x00, 0x5b, 0x96}},
    {"ImgCabalCard", "CABAL", {0x00, 0x5b, 0x96}},
    {"ImgChqDejCard", "CHQ DEJ", {0xd8, 0x1b, 0x60}},
    {"ImgEdenredCard", "EDENRED", {0xc6, 0x28, 0x28}},
    {"ImgHiperCard", "HIPER", {0xf5, 0x7c, 0x00}},
    {"ImgHipercardCard", "HIPERCARD", {0xb7, 0x1c, 0x1c}},
    {"ImgMastercardDebitCard", "MC DEBIT", {0xeb, 0x00, 0x1b}},
    {"ImgMcCordobesaCard", "CORDOBESA", {0x2e, 0x7d, 0x32}},
    {"ImgNaranjaCard", "NARANJA", {0xef, 0x6c, 0x00}},
    {"ImgSodexoCard", "SODEXO", {0x28, 0x35, 0x93}},
    {"ImgVisaDebitCard", "VISA DEBIT", {0x1a, 0x1f, 0x71}},
    {"ImgEloCard", "ELO", {0x21, 0x21, 0x21}},
    {"ImgUnionPayCard", "UNIONPAY", {0x00, 0x5b, 0x7f}},
    {"ImgE-CarteBleueCard", "E-CARTEBLEUE", {0x15, 0x65, 0xc0}},
    {"ImgVPayCard", "V PAY", {0x1a, 0x1f, 0x71}},
    {"ImgCarnetCard", "CARNET", {0x00, 0x83, 0x8f}},
};

// The four test-card outcomes.
const CardImage kStatuses[] = {
    {"ImgAcceptedStatus", "OK", {0x2e, 0x7d, 0x32}},
    {"ImgRefusedStatus", "NO", {0xc6, 0x28, 0x28}},
    {"ImgAccepted3DStatus", "3D", {0x2e, 0x7d, 0x32}},
    {"ImgRefused3DStatus", "3D", {0xc6, 0x28, 0x28}},
};

// The card-number and security-code fields' own pictures: the scan offer's camera and the
// security-code help (the back of a card; the front of an AMEX card).
const CardImage kFieldCards[] = {
    {"ImgCVVHelp", "CVV 123", {0x54, 0x5b, 0x64}},
    {"ImgCVVHelpAmex", "AMEX CID", {0x2e, 0x77, 0xbb}},
};
const CardImage kFieldBadges[] = {
    {"ImgCapture", "C", {0x31, 0x3a, 0x6e}},
};

// The one font every label is set in, bold; fontconfig falls back to its default sans face where
// it is missing.
constexpr const char* kFontFamily = "DejaVu Sans";

void setColour(cairo_t* cr, Rgb c, double scale = 1.0) {
    cairo_set_source_rgb(cr, c.r * scale / 255.0, c.g * scale / 255.0, c.b * scale / 255.0);
}

void roundedRectangle(cairo_t* cr, double x, double y, double width, double height, double radius) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + width - radius, y + radius, radius, -G_PI / 2, 0);
    cairo_arc(cr, x + width - radius, y + height - radius, radius, 0, G_PI / 2);
    cairo_arc(cr, x + radius, y + height - radius, radius, G_PI / 2, G_PI);
    cairo_arc(cr, x + radius, y + radius, radius, G_PI, 3 * G_PI / 2);
    cairo_close_path(cr);
}

// `text` in white bold, at the largest whole pixel size from `size` down that fits `maxWidth`,
// its ink centred on (centreX, centreY).
void label(cairo_t* cr, const std::string& text, double centreX, double centreY, int size, int maxWidth) {
    std::unique_ptr<PangoLayout, decltype(&g_object_unref)> layout(pango_cairo_create_layout(cr), g_object_unref);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout.get()), options);
    cairo_font_options_destroy(options);
    pango_layout_context_changed(layout.get());
    pango_layout_set_text(layout.get(), text.c_str(), -1);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, kFontFamily);
    pango_font_description_set_weight(font, PANGO_WEIGHT_BOLD);
    PangoRectangle ink{};
    for (; size >= 6; --size) {
        pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
        pango_layout_set_font_description(layout.get(), font);
        pango_layout_get_pixel_extents(layout.get(), &ink, nullptr);
        if (ink.width <= maxWidth) break;
    }
    pango_font_description_free(font);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_move_to(cr, centreX - ink.x - ink.width / 2.0, centreY - ink.y - ink.height / 2.0);
    pango_cairo_show_layout(cr, layout.get());
}

// Draws with `paint` on a transparent `width` x `height` canvas and writes it as an RGBA PNG.
template <class Paint> bool drawPng(const std::string& path, int width, int height, Paint paint) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const bool written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: vemo-images <bundle directory>\n";
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/Images";
    mkdir(dir.c_str(), 0755);
    std::vector<CardImage> cards(std::begin(kCards), std::end(kCards));
    cards.insert(cards.end(), std::begin(kFieldCards), std::end(kFieldCards));
    for (const auto& card : cards) {
        const bool ok = drawPng(dir + "/" + card.name + ".png", 100, 64, [&](cairo_t* cr) {
            roundedRectangle(cr, 0, 0, 100, 64, 8);
            setColour(cr, card.colour);
            cairo_fill(cr);
            // The magnetic stripe's place, in the brand's colour darkened.
            cairo_rectangle(cr, 0, 44, 100, 6);
            setColour(cr, card.colour, 0.5);
            cairo_fill(cr);
            label(cr, card.label, 50, 24, 18, 88);
        });
        if (!ok) return 1;
    }
    // The drop-down fields' arrow: a grey chevron pointing down, 3 pixels thick.
    const bool arrow = drawPng(dir + "/ImgDownArrow.png", 30, 30, [](cairo_t* cr) {
        cairo_move_to(cr, 8, 12);
        cairo_line_to(cr, 15, 19);
        cairo_line_to(cr, 22, 12);
        cairo_set_line_width(cr, 3);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_source_rgb(cr, 0x80 / 255.0, 0x80 / 255.0, 0x80 / 255.0);
        cairo_stroke(cr);
    });
    if (!arrow) return 1;
    // The test-mode banner's round test-card button: a white disc holding a small card.
    const bool testCards = drawPng(dir + "/ImgTestCards.png", 50, 50, [](cairo_t* cr) {
        cairo_arc(cr, 25, 25, 25, 0, 2 * G_PI);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
        const Rgb card{0x31, 0x3a, 0x6e};
        roundedRectangle(cr, 10, 15, 30, 20, 3);
        setColour(cr, card);
        cairo_fill(cr);
        cairo_rectangle(cr, 10, 19, 30, 4);
        setColour(cr, card, 0.5);
        cairo_fill(cr);
    });
    if (!testCards) return 1;
    std::vector<CardImage> badges(std::begin(kStatuses), std::end(kStatuses));
    badges.insert(badges.end(), std::begin(kFieldBadges), std::end(kFieldBadges));
    for (const auto& badge : badges) {
        const bool ok = drawPng(dir + "/" + badge.name + ".png", 32, 32, [&](cairo_t* cr) {
            cairo_arc(cr, 16, 16, 16, 0, 2 * G_PI);
            setColour(cr, badge.colour);
            cairo_fill(cr);
            label(cr, badge.label, 16, 16, 14, 24);
        });
        if (!ok) return 1;
    }
    return 0;
}
