#pragma once
// What the display draws and measures of a text field itself, described once (internal to
// platform/display); the text is drawn by the field's toolkit widget (TextInputBridge). A field is
// measured by its placeholder in its font, not by what is typed, so a key press never changes the
// layout (nor restarts the solver); a rounded-rect field adds its insets and, without a border
// colour of its own, a grey outline. The solver measures a field from it and keys the size by it,
// the painter draws the outline from it and the redraw signature folds it in. Main thread only.

#include <gtk/gtk.h>

#include <string>

#include "platform/display/Digest.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextField.h"

namespace plat::display {

struct TextFieldDrawing {
    // What the measured size depends on.
    std::string placeholder;
    ui::Font font;
    bool roundedBorder = false;  // a rounded-rect border style
    // What drawing reads besides.
    bool outlined = false;  // a rounded border, and no border colour of its own
    bool enabled = true;  // the toolkit widget draws a disabled field dimmed
    double trailingInset = 0;  // room left free at the text area's trailing end

    static TextFieldDrawing of(const ui::TextField& field);

    // The inset of its text from either side (the trailing end keeps `trailingInset` more).
    double inset() const;
    ui::Size measure(GtkWidget* host) const;
    void digestMeasured(Digest& digest) const;
    void digestDrawn(Digest& digest) const;
    // The outline, when it has one (its text is the toolkit widget's, drawn after it).
    void paint(const graphene_rect_t& rect, GtkSnapshot* snapshot) const;
};

}  // namespace plat::display
