#pragma once
// One platform window shown as a GtkWindow (internal to platform/display; the public face is
// Display.h). The mirror keeps, for the window's current view tree:
//  - a flat solver (ViewSolver) that turns the recorded constraints into frames written back;
//  - a canvas that draws the tree (Painter) and hosts one toolkit text widget per text field
//    (TextInputBridge), placed on the field's solved frame, and the widgets views bring to show
//    their own content, such as a web view's page (NativeChildren);
//  - input: pointer taps routed like the platform's (InputRouter) and the keys Tab, Shift+Tab,
//    Enter, Space and Escape; the keyboard's focus on a control (KeyboardFocus), drawn as a ring;
//    the wheel, touchpad, drags and scrolling keys (ScrollInput);
//  - scrolling: every scroll view's content size follows its laid-out content and its offset
//    stays within it (ContentScrolling); a field that starts editing is scrolled into view, clear
//    of the keyboard layer, unless the program scrolled the window since the last sync (the form
//    brought its message into view): it stays where the program scrolled until the field is
//    edited. A text widget scrolled out of its scroll view is not shown, but for the editing
//    field's, which keeps the keys; one partly out, or with a view laid over it, takes no pointer
//    input (a click there goes through the platform's hit-test);
//  - an alert presented in the window (a platform AlertController in its presentation chain) shown
//    as a modal dialog over it (AlertDialog), closed when the alert is no longer presented;
//  - the keyboard layer (KeyboardLayer): while a field edits, its accessory bar and input view
//    drawn over the window's bottom and touchable there;
//  - the size the toolkit gives the window, handed to the platform window (followWindowSize,
//    the one writer of the main screen's size).
// `sync` (run after every display pass) brings proxies, constraints, text widgets and focus up to
// date, solves when anything the solver reads changed, writes frames back (repeating the layout
// pass while that changed sizes, a few rounds at most) and redraws when anything drawn changed.
// A frame in which nothing the views' drawing reads changed (the toolkit redraws the canvas when a
// widget on it changes: a text widget's blinking caret) reuses the views' drawing of the frame
// before and draws the widgets alone (FrameReuse).
// Main thread only. The mirror holds its window weakly.

#include <gtk/gtk.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/display/AlertDialog.h"
#include "platform/display/Display.h"
#include "platform/display/FrameReuse.h"
#include "platform/display/KeyboardFocus.h"
#include "platform/display/KeyboardLayer.h"
#include "platform/display/NativeChildren.h"
#include "platform/display/Painter.h"
#include "platform/display/SignalConnection.h"
#include "platform/display/TextInputBridge.h"
#include "platform/display/ViewSolver.h"
#include "platform/display/Widgets.h"
#include "platform/ui/Window.h"

namespace plat::display {

class InputRouter;
class ScrollInput;

struct MirrorOptions {
    GtkWindow* host = nullptr;  // draw into this window (the caller's) instead of a new one
    GtkWindow* parent = nullptr;  // transient parent (modal over it), or none
    std::function<void()> closeRequested;  // the window manager's close button
    bool rightToLeft = false;
};

class WindowMirror {
public:
    WindowMirror(ui::Window& window, MirrorOptions options);
    ~WindowMirror();
    WindowMirror(const WindowMirror&) = delete;
    WindowMirror& operator=(const WindowMirror&) = delete;

    Ref<ui::Window> window() const { return window_.lock(); }
    GtkWindow* gtkWindow() const { return gtkWindow_; }
    GtkWidget* canvas() const { return canvas_; }

    void present();
    void sync();
    // Times the window's solver ran (for tests and benchmarks).
    uint64_t solveCount() const { return solver_->solveCount(); }
    // What the mirror holds for the window's views now (see Display::holdings).
    DisplayHoldings holdings() const;
    // Frames drawn so far (canvas snapshots).
    uint64_t framesDrawn() const { return frames_; }
    // Of those, the frames whose views were drawn (the others reused the views' drawing of the
    // frame before: only the toolkit widgets placed among them changed).
    uint64_t framesWithViewsDrawn() const { return reuse_.recorded(); }

    TextInputBridge* bridgeFor(const ui::TextField& field) const;
    // The widgets of views that show their own content (a web view's page).
    const NativeChildren& nativeChildren() const { return *natives_; }
    // The keyboard layer shown at the window's bottom while a field with an accessory bar or an
    // input view edits.
    const KeyboardLayer& keyboardLayer() const { return *keyboard_; }
    KeyboardFocus& keyboardFocus() { return focus_; }
    // The ring drawn around the control holding the keyboard's focus, or nothing.
    std::optional<FocusRing> focusRing();
    // Moves the keyboard's focus as Tab (Shift+Tab) does.
    bool moveFocus(bool forward);
    // The deepest view at `point` (window coordinates), the keyboard layer's lying above the
    // window's views; null when none.
    ui::View* viewAt(ui::Point point) const;
    // The window-coordinate rectangle of `view` as last drawn.
    static ui::Rect windowRect(const ui::View& view);
    // Scrolls the scroll views holding `view` until it (`part` of it, in its own coordinates)
    // shows clear of the keyboard layer, and redraws; true when anything moved.
    bool bringIntoView(const ui::View& view, std::optional<ui::Rect> part = std::nullopt);

private:
    void syncTextFields(const std::vector<Ref<ui::View>>& views);
    void syncFocus();
    // Opens or closes the dialog of the alert presented in `window`.
    void syncAlert(ui::Window& window);
    void allocate(int width, int height);
    void paint(GtkSnapshot* snapshot);
    // Everything a frame's drawing of the views reads: the views, the keyboard layer, the focus ring.
    uint64_t drawnSignature(ui::Window& window);
    // Brings the field that started editing into view (once per field that starts editing, unless
    // `programScrolled`: then at its first edit), and again with what it shows below itself (an
    // error) when that reaches further while it edits.
    bool revealEditingField(bool programScrolled);
    // Whether a scroll view's offset moved since the last sync left it (the program scrolled).
    bool scrolledSinceSync() const;
    // The part of the window a text widget can show in: its clipping ancestors' intersection.
    static ui::Rect visiblePart(const ui::View& view);
    // Whether the platform's hit-test at `point` gives a view laid over `field` (a list field's
    // button, a dialog's dimming): the text widget then lets the click through to the canvas.
    static bool overlaidAt(ui::Window& window, const ui::View& field, ui::Point point);

    Weak<ui::Window> window_;
    // Held by the mirror alone: tasks it queues hold it weakly and do nothing once it has gone.
    std::shared_ptr<const int> lifetime_ = std::make_shared<const int>(0);
    MirrorOptions options_;
    GtkWindow* gtkWindow_ = nullptr;
    bool ownsWindow_ = true;
    GtkWindow* parent_ = nullptr;  // referenced while the window the mirror made is transient for it
    SignalConnection closeRequest_;  // of a window the mirror made
    GtkWidget* canvas_ = nullptr;
    std::unique_ptr<ViewSolver> solver_;
    std::unique_ptr<KeyboardLayer> keyboard_;
    CanvasHooks hooks_;
    std::unique_ptr<Painter> painter_;
    std::unique_ptr<InputRouter> input_;
    std::unique_ptr<ScrollInput> scrolling_;
    std::map<const ui::TextField*, std::unique_ptr<TextInputBridge>> bridges_;
    std::unique_ptr<NativeChildren> natives_;
    std::unique_ptr<AlertDialog> alert_;
    KeyboardFocus focus_;
    FrameReuse reuse_;
    uint64_t signature_ = 0;
    uint64_t frames_ = 0;
    bool syncing_ = false;
    Weak<ui::TextField> revealedField_;
    double revealedBottom_ = 0;  // how far below its top the revealed field showed something
    bool revealOnEdit_ = false;  // the editing field is brought into view at its first edit
    bool edited_ = false;  // a person's edit went into a field since the last sync
    std::vector<std::pair<Weak<ui::View>, ui::Point>> offsetsLeft_;  // the scroll offsets the last sync left
};

}  // namespace plat::display
