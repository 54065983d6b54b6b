#include "tools/pictures/PictureCovering.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <optional>
#include <sstream>

#include "platform/display/Display.h"
#include "platform/display/TextStyle.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Responder.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "sdk/Util/AccessibilityIdentifiersConstant.h"

namespace vemo::pictures {
namespace {

using namespace plat::ui;
using plat::display::Display;

// Less shared than this (in square points) is rounding, not covering.
constexpr double kLeastCover = 1.5;
// A text field's text without a font of its own, and the inset of a rounded field's text.
constexpr double kFieldFontSize = 17, kRoundedFieldInset = 7;
// A button's image beside its title: this far in, this far before the title.
constexpr double kButtonImageInset = 8, kButtonImageTitleGap = 12;

struct Inked {
    View* view;
    Rect ink;  // window coordinates, within what clips it
    bool text;  // a text a person must read (else it only covers)
    const View* field;  // the text field the view belongs to (its own decorations), or null
    const View* layer;  // the root of the tree it is drawn in (the window or the keyboard layer)
};

std::optional<Rect> meet(const Rect& a, const Rect& b) {
    const double left = std::max(a.minX(), b.minX()), top = std::max(a.minY(), b.minY());
    const double right = std::min(a.maxX(), b.maxX()), bottom = std::min(a.maxY(), b.maxY());
    if (right <= left || bottom <= top) return std::nullopt;
    return Rect(left, top, right - left, bottom - top);
}

double area(const std::optional<Rect>& r) { return r ? r->width() * r->height() : 0; }

std::string show(const Rect& r) {
    std::ostringstream out;
    out << "(" << r.minX() << ", " << r.minY() << ", " << r.width() << ", " << r.height() << ")";
    return out.str();
}

GtkWidget* canvasOf(const Window& window) {
    auto* native = static_cast<GtkWindow*>(Display::nativeWindow(window));
    return native ? gtk_window_get_child(native) : nullptr;
}

// The logical extents of `text` laid out in `style` (x: where alignment puts it in the width).
Rect laidOut(GtkWidget* canvas, const std::string& text, const plat::display::TextLayoutStyle& style) {
    PangoLayout* layout = plat::display::makeLayout(canvas, text, style);
    PangoRectangle logical{};
    pango_layout_get_extents(layout, nullptr, &logical);
    g_object_unref(layout);
    return Rect(double(logical.x) / PANGO_SCALE, double(logical.y) / PANGO_SCALE, double(logical.width) / PANGO_SCALE,
                double(logical.height) / PANGO_SCALE);
}

// Where a label's text is inked, as the painter places it: laid out in the frame's width, centred
// on the frame's height (running over it both ways when taller, unless the label clips).
Rect labelInk(GtkWidget* canvas, const Label& label, const Rect& drawn) {
    const Rect text = laidOut(canvas, *label.text(), plat::display::labelStyle(label, drawn.width()));
    const Rect ink(drawn.minX() + text.minX(), drawn.minY() + (drawn.height() - text.height()) / 2,
                   std::min(text.width(), drawn.width()), text.height());
    return label.clipsToBounds() ? meet(ink, drawn).value_or(Rect()) : ink;
}

double fieldInset(const TextField& field) {
    return field.borderStyle() == TextBorderStyle::roundedRect ? kRoundedFieldInset : 0;
}

// Where a text field's typed text is inked, and how wide it is laid out (it may run past its area).
Rect fieldInk(GtkWidget* canvas, const TextField& field, const Rect& drawn, double* fullWidth) {
    plat::display::TextLayoutStyle style;
    style.font = field.font().value_or(Font::system(kFieldFontSize));
    style.alignment = TextAlignment::left;
    const Rect text = laidOut(canvas, field.textOrEmpty(), style);
    const double inset = fieldInset(field);
    const double room = std::max(0.0, drawn.width() - 2 * inset - field.trailingTextInset());
    *fullWidth = text.width();
    return Rect(drawn.minX() + inset, drawn.minY() + (drawn.height() - text.height()) / 2, std::min(text.width(), room),
                text.height());
}

// Where an image view's image shows in its frame.
Rect imageInk(const ImageView& view, const Rect& drawn) {
    const Size image = view.image()->size();
    if (image.width <= 0 || image.height <= 0) return drawn;
    double scale = 1;
    switch (view.contentMode()) {
    case ContentMode::scaleToFill: return drawn;
    case ContentMode::scaleAspectFit:
        scale = std::min(drawn.width() / image.width, drawn.height() / image.height);
        break;
    case ContentMode::scaleAspectFill:
        scale = std::max(drawn.width() / image.width, drawn.height() / image.height);
        break;
    case ContentMode::center: break;
    }
    const double w = image.width * scale, h = image.height * scale;
    return meet(Rect(drawn.midX() - w / 2, drawn.midY() - h / 2, w, h), drawn).value_or(Rect());
}

// Where a button draws: its image (at its own size, centred, or at the leading inset beside a
// title) and its title (centred in the rest), as the display draws them.
std::optional<Rect> buttonInk(GtkWidget* canvas, Button& button, const Rect& drawn) {
    const auto image = button.currentImage();
    const std::string title = button.currentTitle().value_or("");
    std::optional<Rect> ink;
    double textLeft = drawn.minX();
    if (image) {
        const double w = std::min(image->size().width, drawn.width()),
                     h = std::min(image->size().height, drawn.height());
        const double x = title.empty() ? drawn.midX() - w / 2 : drawn.minX() + kButtonImageInset;
        ink = Rect(x, drawn.midY() - h / 2, w, h);
        if (!title.empty()) textLeft = x + w + kButtonImageTitleGap;
    }
    if (!title.empty()) {
        plat::display::TextLayoutStyle style;
        style.font = button.titleLabel().effectiveFont();
        const Rect text = laidOut(canvas, title, style);
        const double room = std::max(0.0, drawn.maxX() - textLeft), w = std::min(text.width(), room);
        const Rect titleInk(textLeft + (room - w) / 2, drawn.midY() - text.height() / 2, w, text.height());
        ink = ink ? Rect(std::min(ink->minX(), titleInk.minX()), std::min(ink->minY(), titleInk.minY()),
                         std::max(ink->maxX(), titleInk.maxX()) - std::min(ink->minX(), titleInk.minX()),
                         std::max(ink->maxY(), titleInk.maxY()) - std::min(ink->minY(), titleInk.minY()))
                  : titleInk;
    }
    return ink;
}

std::string describe(const View& view) {
    std::ostringstream out;
    out << view.className();
    if (!view.accessibilityIdentifier().empty()) out << " \"" << view.accessibilityIdentifier() << "\"";
    if (auto* label = dynamic_cast<const Label*>(&view); label && label->text()) out << " '" << *label->text() << "'";
    if (auto* field = dynamic_cast<const TextField*>(&view); field && !field->textOrEmpty().empty())
        out << " '" << field->textOrEmpty() << "'";
    return out.str();
}

class Reader {
public:
    Reader(GtkWidget* canvas, std::vector<std::string>& faults) : canvas_(canvas), faults_(faults) {}

    // The views of a tree in the order they are drawn, each with what it inks.
    void walk(View& view, const Rect& clip, const View* field, const View* layer) {
        if (view.isHidden() || !(view.alpha() >= 0.01)) return;
        const auto drawn = Display::drawnRect(view);
        if (!drawn) return;
        if (auto* own = dynamic_cast<TextField*>(&view)) field = own;
        record(view, *drawn, clip, field, layer);
        Rect inner = clip;
        if (view.clipsToBounds() || dynamic_cast<ScrollView*>(&view))
            inner = meet(clip, *drawn).value_or(Rect(drawn->minX(), drawn->minY(), 0, 0));
        for (const auto& sub : view.subviews()) walk(*sub, inner, field, layer);
    }

    // Each text against what is drawn after it in its tree, and the window's texts against the
    // keyboard layer and the focus ring.
    // `editedBottom`: the bottom edge of the field the keyboard edits (window coordinates).
    void judge(const std::optional<Rect>& keyboard, double editedBottom,
               const std::optional<plat::display::FocusRing>& ring, const View* windowRoot, const Rect& window) {
        // What lies behind a view that covers the whole window (a list's backdrop, a screen or an
        // overlay presented over the form) waits behind it: only what is drawn from it on is read.
        size_t front = 0;
        for (size_t j = 0; j < drawn_.size(); ++j)
            if (drawn_[j].layer == windowRoot &&
                area(meet(drawn_[j].ink, window)) >= window.width() * window.height() - 1)
                front = j;
        for (size_t i = front; i < drawn_.size(); ++i) {
            const Inked& text = drawn_[i];
            if (!text.text) continue;
            if (keyboard && text.layer == windowRoot) {
                const double under = area(meet(text.ink, *keyboard));
                if (under >= text.ink.width() * text.ink.height() - kLeastCover) continue;  // out of view
                // Read with the edited field: beside it or above its bottom edge (its error and the
                // error of the field beside it start there); what starts lower scrolls into view.
                if (under > kLeastCover && text.ink.minY() <= editedBottom + 1)
                    faults_.push_back("covered: " + describe(*text.view) + " ink " + show(text.ink) +
                                      " by the keyboard at " + show(*keyboard));
            }
            for (size_t j = i + 1; j < drawn_.size(); ++j) {
                const Inked& above = drawn_[j];
                if (above.layer != text.layer || (above.field && above.field == text.field)) continue;
                if (area(meet(text.ink, above.ink)) > kLeastCover)
                    faults_.push_back("covered: " + describe(*text.view) + " ink " + show(text.ink) + " by " +
                                      describe(*above.view) + " " + show(above.ink));
            }
            if (ring && text.layer == windowRoot) ringOver(text, *ring);
        }
    }

private:
    void record(View& view, const Rect& drawn, const Rect& clip, const View* field, const View* layer) {
        auto add = [&](const Rect& ink, bool text) {
            if (auto shown = meet(ink, clip)) drawn_.push_back({&view, *shown, text, field, layer});
        };
        if (auto* label = dynamic_cast<Label*>(&view)) {
            if (label->text() && !label->text()->empty() && drawn.width() > 0 && drawn.height() > 0)
                add(labelInk(canvas_, *label, drawn), !merchantText(*label));
            return;
        }
        if (auto* text = dynamic_cast<TextField*>(&view); text && !text->textOrEmpty().empty()) {
            double full = 0;
            const Rect ink = fieldInk(canvas_, *text, drawn, &full);
            if (!text->isSecureTextEntry() && full > ink.width() + 0.5 && meet(ink, clip))
                faults_.push_back("cut: " + describe(view) + " is " + std::to_string(int(full)) +
                                  " wide in a text area of " + std::to_string(int(ink.width())));
            add(ink, !text->isSecureTextEntry());
        }
        const auto background = view.backgroundColor();
        const Layer& look = view.layer();
        if (!(background && background->a > 0.01) && look.borderWidth > 0 && look.borderColor &&
            look.borderColor->a > 0.01) {
            // A border alone inks a band along each edge.
            const double w = std::min({look.borderWidth, drawn.width() / 2, drawn.height() / 2});
            for (const Rect& band : {Rect(drawn.minX(), drawn.minY(), drawn.width(), w),
                                     Rect(drawn.minX(), drawn.maxY() - w, drawn.width(), w),
                                     Rect(drawn.minX(), drawn.minY(), w, drawn.height()),
                                     Rect(drawn.maxX() - w, drawn.minY(), w, drawn.height())})
                add(band, false);
        }
        if (background && background->a > 0.01) {
            add(drawn, false);
        } else if (auto* image = dynamic_cast<ImageView*>(&view); image && image->image()) {
            add(imageInk(*image, drawn), false);
        } else if (auto* button = dynamic_cast<Button*>(&view)) {
            if (auto ink = buttonInk(canvas_, *button, drawn)) add(*ink, false);
        } else if (dynamic_cast<Switch*>(&view) || dynamic_cast<ActivityIndicator*>(&view)) {
            add(drawn, false);
        }
    }

    void ringOver(const Inked& text, const plat::display::FocusRing& ring) {
        const Rect& outer = ring.outer;
        const double w = ring.width;
        const Rect bands[] = {
            {outer.minX(), outer.minY(), outer.width(), w},
            {outer.minX(), outer.maxY() - w, outer.width(), w},
            {outer.minX(), outer.minY(), w, outer.height()},
            {outer.maxX() - w, outer.minY(), w, outer.height()},
        };
        for (const Rect& band : bands)
            if (area(meet(text.ink, band)) > kLeastCover) {
                faults_.push_back("covered: " + describe(*text.view) + " ink " + show(text.ink) +
                                  " by the focus ring " + show(outer));
                return;
            }
    }

    GtkWidget* canvas_;
    std::vector<std::string>& faults_;
    std::vector<Inked> drawn_;
};

}  // namespace

bool merchantText(const View& view) {
    const std::string& id = view.accessibilityIdentifier();
    return id == AccessibilityIdentifiersConstant::shopNameField ||
           id == AccessibilityIdentifiersConstant::orderIdField;
}

std::vector<std::string> coveringFaults(Window& window) {
    std::vector<std::string> faults;
    GtkWidget* canvas = canvasOf(window);
    if (!canvas) return faults;
    Reader reader(canvas, faults);
    const Rect all{0, 0, window.frame().size.width, window.frame().size.height};
    reader.walk(window, all, nullptr, &window);
    // The keyboard layer: the editing field's bar and keyboard, drawn over the window's views.
    std::optional<Rect> keyboard;
    double editedBottom = 0;
    if (TextField* editing = Responder::current(); editing && editing->window() == &window) {
        if (auto at = Display::drawnRect(*editing)) editedBottom = at->maxY();
        for (const auto& part : {editing->inputAccessoryView(), editing->inputView()}) {
            if (!part) continue;
            View* root = part.get();
            while (root->superview()) root = root->superview();
            if (root == &window) continue;
            const auto at = Display::drawnRect(*part);
            if (!at || at->width() <= 0 || at->height() <= 0) continue;
            keyboard = keyboard ? Rect(std::min(keyboard->minX(), at->minX()), std::min(keyboard->minY(), at->minY()),
                                       std::max(keyboard->maxX(), at->maxX()) - std::min(keyboard->minX(), at->minX()),
                                       std::max(keyboard->maxY(), at->maxY()) - std::min(keyboard->minY(), at->minY()))
                                : *at;
            reader.walk(*part, all, nullptr, root);
        }
    }
    reader.judge(keyboard, editedBottom, Display::focusRing(window), &window, all);
    return faults;
}

}  // namespace vemo::pictures
