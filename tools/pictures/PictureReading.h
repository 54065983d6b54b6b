#pragma once
// What a person cannot reach or read on a shown screen: every shown text, button, field and switch
// of the window (and of the keyboard layer over it: the focused field's own keyboard and bar) must
// lie within the window, or within the content of a scroll view that can scroll it into view, and
// every shown label must show its text whole. Not judged: views with no area (they draw nothing),
// the texts of any length a merchant gives (the shop name and the order reference in the form's
// header, cut on purpose keeping the part that tells them apart). What is drawn over a text is
// PictureCovering's. Main thread only; the display shows the window.

#include <string>
#include <vector>

namespace plat::ui {
class Window;
}

namespace vemo::pictures {

// One line per fault ("cut: Label 'Fecha de caducidad' shows 'Fecha de c…' in (20, 200, 90, 20)").
std::vector<std::string> readingFaults(plat::ui::Window& window);

}  // namespace vemo::pictures
