#pragma once
// Pointer and key input of one mirrored window, routed as the platform routes a user's touches
// (internal to platform/display):
//  - a click (the primary button pressed and released on the same control, or both on none: a
//    press on one tile released on another is none, as is a press that becomes a drag that
//    scrolls, ScrollInput's) hit-tests the platform tree from the window; a text field becomes
//    first responder; otherwise a bar's item, else the first of the hit view and its
//    ancestors that is activatable takes it (`View::accessibilityActivate`: a button highlighted,
//    then touchUpInside; a switch flipped, valueChanged; tap recognisers fired; a table row
//    picked), unless it is disabled; a click ends the keyboard's focus on a control;
//  - Tab and Shift+Tab move the keyboard's focus through every control and field in the screen's
//    order, wrapping round (KeyboardFocus); Enter and Space act on the control holding it as a
//    click does. A field is left by Tab without its return (which may submit), except a field that
//    asks to check its value before a keyboard move (TextField::checksValueBeforeKeyboardMove, the
//    card number): Tab out of it while it edits first presses its return, once; answering false
//    keeps the focus there (the card number showing why its number is refused), and the first
//    field its leaving built (the card's, once the number is accepted) takes it before the next
//    stop. Shift+Tab never presses a return: it goes back to the previous stop, the field left as
//    a click elsewhere leaves it (its end of editing runs, and may show its error);
//  - while a field edits, Enter is the accessory bar's Done (its last item), else the field's
//    return; Escape is the
//    accessory bar's Close (its first item) while a field edits, else the platform's escape gesture
//    from the front-most screen up, else the window's close request (as the close button);
//  - the context-menu key and Shift+F10 open the editing field's edit menu (EditMenu), which then
//    takes its own keys;
//  - copy and cut (Ctrl+C, Ctrl+X, Shift+Delete, Ctrl+Insert) and paste (Ctrl+V, Shift+Insert) are
//    swallowed when the first responder's edit menu refuses them;
//  - a view that shows its own widget (a web view's page) takes its clicks, and while that widget
//    has the focus its keys, Tab and Enter included (Escape is still handled here).
// Main thread only; owned by its WindowMirror.

#include <gtk/gtk.h>

#include <functional>
#include <optional>
#include <vector>

#include "platform/display/SignalConnection.h"
#include "platform/foundation/Object.h"
#include "platform/ui/Geometry.h"

namespace plat::ui {
class TextField;
class View;
class Window;
}  // namespace plat::ui

namespace plat::display {

class WindowMirror;

class InputRouter {
public:
    InputRouter(WindowMirror& mirror, std::function<void()> closeRequested);
    ~InputRouter();
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;

    // A click at `point` (window coordinates); returns whether a control took it.
    bool tap(ui::Point point);
    // The key handling above; returns whether the key was consumed.
    bool key(guint keyval, GdkModifierType state);
    // Tab (forward) or Shift+Tab: the keyboard's focus moved on (or kept by the field Tab leaves,
    // when it checks its value first), a control taking it scrolled into view; returns whether the
    // window has a stop.
    bool moveFocus(bool forward);

private:
    // Enter or Space on the control that holds the keyboard's focus.
    bool activateFocused();
    // The primary button went down or up at `point` (window coordinates).
    void pressed(ui::Point point);
    void released(ui::Point point);
    WindowMirror& mirror_;
    std::function<void()> closeRequested_;
    GtkGesture* click_ = nullptr;
    // The control under the primary button's press (none: the press was on no control), until
    // its release.
    struct Press {
        Weak<ui::View> control;
        bool onControl = false;
    };
    std::optional<Press> press_;
    GtkEventController* keys_ = nullptr;
    std::vector<SignalConnection> signals_;
};

}  // namespace plat::display
