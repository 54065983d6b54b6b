#pragma once
// What covers a text a person must read on a shown screen, read from the display's own layout (not
// from pixels): the ink of each shown text (a label's laid-out Pango text, a text field's typed
// text, each placed as the display places it) against every view drawn after it (the views the
// painter draws later, back to front: a later sibling or a later sibling's subtree, clipped by the
// views that clip them) that inks where the text is: a background, a border, an image (where its
// content mode puts it), a button, a switch, another text. Drawn over the window's views, the
// keyboard focus ring (its band, as the display draws it) and the keyboard layer: a text read with the
// edited field (beginning above its bottom edge: its name, its error, the error of the field beside
// it) that the layer's top edge runs through is covered; a text wholly under the layer, or starting
// lower (the next rows), is out of view until the form scrolls it out, and not judged; what lies behind a view covering the whole window (a list's backdrop, a screen or
// overlay presented over the form) waits behind it and is not judged either. A text field's typed text is also judged against its text area: wider, it is cut.
// A field's own decorations (its divider, its labels) do not cover its text. Not judged: the texts
// of any length a merchant gives (the header's shop name and order reference, cut on purpose),
// a text outside what its scroll views show now (the reach check judges it), secure text.
// Main thread only; the display shows the window.

#include <string>
#include <vector>

namespace plat::ui {
class View;
class Window;
}

namespace vemo::pictures {

// One line per text covered or cut ("covered: TextField "Card Number Field" '4970 1000 0000 0014'
// ink (50, 143, 189, 20) by ImageView "imgActiveCardLogoId" (202, 150, 38, 24)").
std::vector<std::string> coveringFaults(plat::ui::Window& window);

// Whether `view` shows a text of any length a merchant gives (the header's shop name and order
// reference, cut on purpose keeping the part that tells them apart).
bool merchantText(const plat::ui::View& view);

}  // namespace vemo::pictures
