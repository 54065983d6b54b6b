#pragma once
// The keyboard layer of a mirrored window (internal to platform/display): while a field of the
// window edits, its accessory bar and input view (the expiry keyboard) drawn at the window's
// bottom, the bar above the input view, both spanning the window's width. Each is as high as its
// frame (a toolbar at least a bar's height); a field whose accessory and input views have no
// height (a list's field) shows no layer. The layer's views have frames in the layer's
// coordinates, solved by a solver of its own; the layer is hit-tested above the window's views and
// announced with the platform's keyboard notifications (ui::Keyboard::show when it appears or
// another field's takes its place, ui::Keyboard::hide when it goes), so keyboard avoidance moves
// the form clear of it.
// The window mirror owns one, brings it up to date at each sync, draws `view()` at `rect()` over
// the window's views and asks it what it covers. Main thread only; the solver's container is a
// child of the canvas given at construction, which outlives the layer.
//
//     KeyboardLayer keyboard(canvas, rightToLeft);
//     if (keyboard.sync(window)) redraw();              // shown, moved, solved or hidden
//     if (keyboard.contains(point)) return keyboard.viewAt(point);  // above the window's views

#include <gtk/gtk.h>

#include <cstdint>
#include <optional>

#include "platform/display/ViewSolver.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace plat::display {

class KeyboardLayer {
public:
    KeyboardLayer(GtkWidget* canvas, bool rightToLeft);
    KeyboardLayer(const KeyboardLayer&) = delete;
    KeyboardLayer& operator=(const KeyboardLayer&) = delete;

    // Shows, moves or hides the layer for the field of `window` that edits now (the first
    // responder), announces it and solves it; true when anything in it moved.
    bool sync(ui::Window& window);
    // Allocates the layer's solver again at the size last solved (the canvas's own allocation).
    void reallocate() { solver_.reallocate(); }
    // What the layer's solver holds now.
    ViewSolver::Holdings holdings() const { return solver_.holdings(); }

    // The layer's root view, or null while none shows.
    ui::View* view() const { return view_.get(); }
    // Where the layer lies in window coordinates (empty while none shows).
    ui::Rect rect() const { return rect_; }
    // Whether the layer shows and `point` (window coordinates) lies on it: the window's views
    // under it take no pointer input there.
    bool contains(ui::Point point) const { return view_ && rect_.contains(point); }
    // The deepest view of the layer at `point` (window coordinates), or null when the layer does
    // not contain the point or shows no view there.
    ui::View* viewAt(ui::Point point) const;
    // The part of the window the layer covers, or nothing while none shows.
    std::optional<ui::Rect> covered() const;
    // Whether the layer covers any of the rows `rect` (window coordinates) spans.
    bool coversRowsOf(const ui::Rect& rect) const;
    // What drawing the layer reads (Painter::signature), 0 while none shows.
    uint64_t signature() const;

private:
    bool solve();
    void clear();

    ViewSolver solver_;
    Ref<ui::View> view_;
    Weak<ui::TextField> field_;
    ui::Rect rect_;
};

}  // namespace plat::display
