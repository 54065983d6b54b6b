#pragma once
// One platform window shown as a GtkWindow (internal to platform/display; the public face is
// Display.h). The mirror keeps, for the window's current view tree:
//  - a flat solver: one proxy widget per view, all direct children of one GtkConstraintLayout
//    container the size of the window, so a recorded constraint between any two views of the
//    window maps onto one solver constraint (the toolkit relates direct children only). Views laid
//    out by their frame are pinned to it (just below required); stack views add their
//    arrangement; labels, buttons, fields, images and switches measure their intrinsic size with
//    Pango. Scroll offsets stay out of the solver (frames are in the superview's content space).
//    Solved frames are written back with setFrame to the views the constraints place;
//  - a canvas that draws the tree (Painter) and hosts one toolkit text widget per text field
//    (TextInputBridge), placed on the field's solved frame;
//  - input: pointer taps routed like the platform's (InputRouter) and the keys Tab, Shift+Tab,
//    Enter and Escape;
//  - the keyboard layer: while a field edits, its accessory bar and input view (the expiry
//    keyboard) drawn at the window's bottom and touchable, announced with the platform's keyboard
//    notifications (so keyboard avoidance moves the form).
// `sync` (run after every display pass) brings proxies, constraints, text widgets and focus up to
// date, solves when anything the solver reads changed, writes frames back (repeating the layout
// pass while that changed sizes, a few rounds at most) and redraws when anything drawn changed.
// Main thread only. The mirror holds its window weakly.

#include <gtk/gtk.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/display/Painter.h"
#include "platform/display/SolverConstraint.h"
#include "platform/display/TextInputBridge.h"
#include "platform/display/Widgets.h"
#include "platform/ui/Window.h"

namespace plat::display {

class InputRouter;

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
    // Solves now when anything changed; returns whether a frame was written back.
    bool solve();
    // Times the solver ran (for tests and benchmarks).
    uint64_t solveCount() const { return solves_; }
    // Frames drawn so far (canvas snapshots).
    uint64_t framesDrawn() const { return frames_; }

    TextInputBridge* bridgeFor(const ui::TextField& field) const;
    // The keyboard layer shown at the window's bottom while a field with an accessory bar or an
    // input view edits (the bar above the input view), and its place in window coordinates; null
    // while none shows. The layer's views keep their own frames (widths follow the window).
    ui::View* keyboardLayer() const { return keyboard_.get(); }
    ui::Rect keyboardRect() const { return keyboardRect_; }
    // The window-coordinate rectangle of `view` as last drawn.
    static ui::Rect windowRect(const ui::View& view);

private:
    struct Entry {
        Weak<ui::View> view;
        GtkWidget* proxy = nullptr;
        std::unique_ptr<IntrinsicSize> measure;
        ui::Size intrinsic{-1, -1};
        bool seen = false;
    };
    using Key = std::pair<const void*, int>;
    struct Installed {
        SolverConstraint value;
        GtkConstraint* constraint = nullptr;
    };

    void collect(ui::View& view, std::vector<Ref<ui::View>>& out);
    bool syncProxies(const std::vector<Ref<ui::View>>& views);
    bool syncConstraints(const std::vector<Ref<ui::View>>& views);
    void syncTextFields(const std::vector<Ref<ui::View>>& views);
    void syncFocus();
    ui::Size measure(ui::View& view);
    GtkWidget* proxyOf(const ui::View* view) const;
    void install(const Key& key, const SolverConstraint& value);
    void uninstall(std::map<Key, Installed>::iterator it);
    bool writeBack(const std::vector<Ref<ui::View>>& views);
    void allocate(int width, int height);
    void paint(GtkSnapshot* snapshot);
    void resized(int width, int height);
    void syncKeyboard();

    Weak<ui::Window> window_;
    MirrorOptions options_;
    GtkWindow* gtkWindow_ = nullptr;
    bool ownsWindow_ = true;
    GtkWidget* canvas_ = nullptr;
    GtkWidget* solver_ = nullptr;
    GtkLayoutManager* layout_ = nullptr;
    CanvasHooks hooks_;
    std::unique_ptr<Painter> painter_;
    std::unique_ptr<InputRouter> input_;
    std::map<const ui::View*, Entry> entries_;
    std::map<Key, Installed> installed_;
    std::map<const ui::TextField*, std::unique_ptr<TextInputBridge>> bridges_;
    bool solveNeeded_ = true;
    uint64_t signature_ = 0;
    uint64_t solves_ = 0;
    uint64_t frames_ = 0;
    bool syncing_ = false;
    ui::Size solvedSize_{-1, -1};
    Ref<ui::View> keyboard_;
    Weak<ui::TextField> keyboardField_;
    ui::Rect keyboardRect_;
};

}  // namespace plat::display
