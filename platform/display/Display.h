#pragma once
// The platform's windows shown on a real display (GTK 4). Once started, every platform window that
// is made key and visible (`Window::makeKeyAndVisible`; the library's modal screens are presented
// into it) is mirrored as a GtkWindow: its view tree laid out by a constraint solver (solved frames
// are written back into the views, so the code that reads frames sees solved values), drawn, and
// fed real keyboard, input-method and pointer input through the same paths the test driver uses.
// Window contract:
//  - a window shown while a parent is set is transient for the parent and modal over it;
//  - the window manager's close button, and Escape when no screen handles it, call the closed
//    handler once per request with the platform window (the window stays open: the handler ends
//    the payment, after which the host drops or hides the platform window);
//  - a platform window the application drops (Application::removeWindow, the tests' process
//    reset) or hides closes its GtkWindow; a GtkWindow resized by the user resizes the platform
//    window, the main screen's bounds and the root view, and sets the device orientation
//    (landscape when wider than tall).
// Handles are opaque so the rest of the platform stays free of toolkit types: `GtkWindow*` passed as
// `void*`. Threads: main thread only (the thread MainLoop is attached to).
//
//     std::string error;
//     if (!plat::display::Display::start(&error)) fail(error);      // no display server
//     plat::display::Display::setParentWindow(hostGtkWindow);      // optional
//     plat::display::Display::setWindowClosedHandler([](plat::ui::Window&) { cancelPayment(); });
//     window->makeKeyAndVisible();                                 // shown, solved, drawn
//     plat::MainLoop::run();                                       // or GtkRuntime::runUntil

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "platform/foundation/Export.h"
#include "platform/ui/Geometry.h"

namespace plat::ui {
class Label;
class View;
class Window;
}

namespace plat::display {

// A label's text as drawn in its frame: what shows ("…" where a part is left out, a wrapped text's
// lines joined by "\n") and whether all of it shows (nothing left out, no line wider than the frame
// or, when the frame clips, taller).
struct DrawnText {
    std::string shown;
    bool whole = true;
};

// What the display holds for a window's views: the views its solvers follow (the window's and its
// keyboard layer's), the constraints and variables installed in them, and the toolkit widgets that
// stand for views (accessibility proxies, text widgets). A screen that went leaves none of it.
struct DisplayHoldings {
    size_t views = 0;
    size_t constraints = 0;
    size_t variables = 0;
    size_t widgets = 0;
};

// The keyboard focus ring as drawn: a band `width` wide running inside `outer` (window
// coordinates), its corners rounded by `radius`.
struct FocusRing {
    ui::Rect outer;
    double width = 0;
    double radius = 0;
};

class PLAT_EXPORT Display {
public:
    // Starts GTK (GtkRuntime::start) and mirrors windows shown from now on (a window already
    // visible and key is mirrored at once). False with the cause in `error` without a display.
    static bool start(std::string* error = nullptr);
    static bool isStarted();
    // Closes every mirrored GtkWindow and stops mirroring (the platform windows stay).
    static void stop();

    // The transient parent for windows shown from now on (`GtkWindow*`, or null for none). The
    // host keeps it alive while a window shown over it is open.
    static void setParentWindow(void* gtkWindow);
    // The one handler the close of a mirrored window calls (replacing the one set before). `owner`,
    // when given, is the window it was set for: `clearWindowClosedHandler(owner)` removes it then,
    // and only while no handler set since replaced it.
    using WindowClosedHandler = std::function<void(ui::Window&)>;
    static void setWindowClosedHandler(WindowClosedHandler handler, const ui::Window* owner = nullptr);
    static void clearWindowClosedHandler(const ui::Window& owner);
    // Lay out right to left (leading is the right edge).
    static void setRightToLeft(bool rightToLeft);

    // Shows `window` in the caller's own GtkWindow (`GtkWindow*`; its child is replaced, its size,
    // parent and close handling stay the caller's) instead of a window of the display's. Call it
    // before the window is made key and visible, or it replaces the display's own window. The
    // caller keeps its GtkWindow alive until the platform window is removed or `detach` is called.
    static void attach(ui::Window& window, void* gtkWindow);
    // Stops showing `window` (its GtkWindow, when the display's own, closes).
    static void detach(const ui::Window& window);

    // The GtkWindow showing `window` (`GtkWindow*`), or null when it is not shown.
    static void* nativeWindow(const ui::Window& window);
    // Brings every mirrored window up to date now (solve, write frames back, redraw when changed);
    // it also happens after every display pass of the main loop.
    static void syncNow();
    // How many times the solver ran for `window` (0 when not shown). For tests and benchmarks.
    static unsigned long long solveCount(const ui::Window& window);
    // Where `view` is drawn in its GtkWindow's coordinates (a view of a window shown, or of the
    // keyboard layer shown over it), or nothing when it is not shown.
    static std::optional<ui::Rect> drawnRect(const ui::View& view);
    // What the display holds for `window` now (all zero when it is not shown). For tests and
    // benchmarks.
    static DisplayHoldings holdings(const ui::Window& window);
    // How many display passes the display followed since it started (each one brings every
    // window up to date). A turn of the loop that reached nothing of the platform's (a blinking
    // caret's frame) runs none. For tests and benchmarks.
    static unsigned long long displayPasses();
    // How many frames of `window` were drawn (0 when not shown). For tests and benchmarks.
    static unsigned long long framesDrawn(const ui::Window& window);
    // Of those, how many drew the window's views (the others only redrew toolkit widgets placed
    // among unchanged views, such as a text field's blinking caret). For tests and benchmarks.
    static unsigned long long framesWithViewsDrawn(const ui::Window& window);
    // `label`'s text as it is drawn (see DrawnText), or nothing when it is not shown. For tests and
    // tools that check what a person can read.
    static std::optional<DrawnText> drawnText(const ui::Label& label);
    // The control of `window` that holds the keyboard's focus, drawn with a focus ring (Tab moved
    // it there; Enter and Space act on it), or null: none, or a text field edits.
    static ui::View* keyboardFocus(ui::Window& window);
    // The ring drawn around that control (clear of what the control draws: an image view's image
    // where its content mode puts it, else the control's frame), or nothing when none holds the
    // focus. For tests and tools that check what it covers.
    static std::optional<FocusRing> focusRing(ui::Window& window);
    // Moves the keyboard's focus of `window` to its next (or previous) stop, as Tab (Shift+Tab)
    // does; false when the window is not shown or has no stop. For tools that have no X input.
    static bool moveKeyboardFocus(ui::Window& window, bool forward);
};

}  // namespace plat::display
