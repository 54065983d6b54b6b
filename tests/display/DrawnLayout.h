#pragma once
// What the card form's layout tests read of the views in a real window: the setting a form is laid
// out in (a window size and a language, named "375x667_en"), whether a view is seen, a view named
// with where it stands for a failure's message, a label's text measured with its style and the real
// fonts, where an error label's text is drawn, and how much two rectangles overlap. Main thread only.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <ostream>
#include <sstream>
#include <string>

#include "platform/display/Display.h"
#include "platform/display/TextStyle.h"
#include "platform/testing/TestEnv.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "tests/display/DisplayTestSupport.h"

namespace vemo::test {

// The window's size and the person's language a form is laid out in.
struct LayoutSetting {
    double width, height;
    const char* language;
};

// "375x667_en": the test's name, and the setting as a failure or the test list shows it (instead of
// the struct's bytes, which hold the language's address and so change from one run to the next).
inline void PrintTo(const LayoutSetting& s, std::ostream* out) {
    *out << int(s.width) << "x" << int(s.height) << "_" << s.language;
}

inline std::string settingName(const ::testing::TestParamInfo<LayoutSetting>& info) {
    return ::testing::PrintToString(info.param);
}

// The screen, the application's window and its view at the setting's size, and its language
// preferred, before the library lays anything out.
inline void useSetting(const LayoutSetting& s, plat::ui::Window& window, plat::ui::View& appView, plat::TestEnv& env) {
    const plat::ui::Rect bounds{0, 0, s.width, s.height};
    plat::ui::Screen::main().setBounds(bounds);
    window.setFrame(bounds);
    appView.setFrame(bounds);
    env.locale().setPreferredLanguages({s.language});
}

inline bool visible(const plat::ui::View& v) { return !v.isHidden() && v.alpha() >= 0.01; }

// The view's class, name and text, where it is placed in its window and, when the display drew it
// elsewhere, where it was drawn.
inline std::string describe(const plat::ui::View& v) {
    std::ostringstream out;
    out << v.className();
    if (!v.accessibilityIdentifier().empty()) out << " \"" << v.accessibilityIdentifier() << "\"";
    if (auto* label = dynamic_cast<const plat::ui::Label*>(&v); label && label->text())
        out << " '" << *label->text() << "'";
    const plat::ui::Rect at = placed(v);
    out << " at " << show(at);
    if (auto drawn = plat::display::Display::drawnRect(v); drawn && show(*drawn) != show(at))
        out << " drawn at " << show(*drawn);
    return out.str();
}

// The size of `text` laid out with `label`'s style and the real fonts in `width` (< 0: one line).
inline plat::ui::Size textSize(const plat::ui::Label& label, const std::string& text, double width) {
    using plat::display::Display;
    GtkWidget* canvas = gtk_window_get_child(static_cast<GtkWindow*>(Display::nativeWindow(*label.window())));
    PangoLayout* layout = plat::display::makeLayout(canvas, text, plat::display::labelStyle(label, width));
    const plat::ui::Size size = plat::display::layoutSize(layout);
    g_object_unref(layout);
    return size;
}
inline double textHeight(const plat::ui::Label& label, double width) {
    return textSize(label, label.text().value_or(""), width).height;
}
inline double textWidth(const plat::ui::Label& label, const std::string& word) {
    return textSize(label, word, -1).width;
}

// Where the text of `label`, drawn at `drawn`, is inked: its lines laid out in the label's width,
// from its top (below the label's frame when they need more height than it has).
inline plat::ui::Rect inkedText(const plat::ui::Label& label, const plat::ui::Rect& drawn) {
    return {drawn.minX(), drawn.minY(), drawn.width(), std::max(drawn.height(), textHeight(label, drawn.width()))};
}

// The area two rectangles share (0 when they do not meet).
inline double overlapArea(const plat::ui::Rect& a, const plat::ui::Rect& b) {
    const double w = std::min(a.maxX(), b.maxX()) - std::max(a.minX(), b.minX());
    const double h = std::min(a.maxY(), b.maxY()) - std::max(a.minY(), b.minY());
    return w > 0 && h > 0 ? w * h : 0;
}

}  // namespace vemo::test
