#pragma once
// The keyboard's way round one mirrored window (internal to platform/display):
//  - the stops: every view a pointer can act on (text fields, enabled controls, views with tap
//    recognisers, table rows; `View::canBecomeFocused`) that is shown and that a click at its
//    middle reaches. A view over it takes its place: a dimmed background over a screen, a list's
//    overlay over its field, a screen presented over another. A larger touch area around a small
//    button that sends the same action gives way to that button. A stop scrolled out of sight
//    counts as its scrolling view would show it;
//  - their order: the screen's, in rows from top to bottom (views whose vertical middles lie
//    within each other's heights share a row), leading to trailing within a row;
//  - the focus: `move` takes it to the next or previous stop, wrapping round. A text field takes it
//    as first responder (editing, with its keyboard, as a click gives); any other stop holds it
//    here, drawn with a focus ring, and `activate` acts on it as a click does. The field being
//    left cannot send the focus elsewhere on its way out (Responder::KeyboardMove). With neither a
//    focused stop nor an editing field, the focus goes on from the field that edited last (the
//    form ended its editing by itself, a completed security code) while that is still a stop;
//  - fields new to the window: `focusNewField` focuses the first text field among the stops that
//    was not one of those `fieldStops` gave before, so that Tab out of a field whose leaving built
//    the next fields (the card number's) goes to the first of them (InputRouter).
// The keyboard layer (a field's bar and input view) has no stops: Enter and Escape are its bar's
// Done and Close. Main thread only; owned by its WindowMirror.

#include <cstddef>
#include <vector>

#include "platform/foundation/Export.h"
#include "platform/ui/View.h"

namespace plat::ui {
class Window;
}  // namespace plat::ui

namespace plat::display {

// The view a click landing on `hit` acts on: `hit` itself when a text field, else the first of it
// and its ancestors that is activatable (enabled or not); null when none.
ui::View* clickTarget(ui::View& hit);
// The order in which a person meets views placed at `rects` (window coordinates): rows from top
// to bottom, leading to trailing within a row. Returns indices into `rects`. Exported for its test.
PLAT_EXPORT std::vector<size_t> screenOrder(const std::vector<ui::Rect>& rects, bool rightToLeft);

class KeyboardFocus {
public:
    explicit KeyboardFocus(bool rightToLeft) : rightToLeft_(rightToLeft) {}

    // The window's stops in screen order.
    std::vector<ui::View*> stops(ui::Window& window) const;
    // Moves the focus to the next (or previous) stop after the focused one or the editing field;
    // from neither, to the first (or last). False when the window has no stop.
    bool move(ui::Window& window, bool forward);
    // The stop other than a text field that holds the focus, or null. The focus is lost once the
    // stop leaves the window, cannot be focused or reached any more, or a field of the window
    // edits.
    ui::View* focused(ui::Window& window);
    // Acts on the focused stop as a click does; false when no stop holds the focus.
    bool activate(ui::Window& window);
    void clear() { focused_.reset(); }
    // Notes the field of `window` that edits now, where the focus goes on from once it stops.
    void follow(ui::Window& window);
    // The text fields among the window's stops.
    std::vector<Weak<ui::View>> fieldStops(ui::Window& window) const;
    // Moves the focus to the first stop in the screen's order that is a text field not among
    // `known` (one that came since); false when there is none.
    bool focusNewField(ui::Window& window, const std::vector<Weak<ui::View>>& known);

private:
    bool focusOn(ui::Window& window, ui::View& stop);
    bool rightToLeft_;
    Weak<ui::View> focused_;
    Weak<ui::View> lastEditing_;
};

}  // namespace plat::display
