/*
 * Turns wheel, pointer, drag and key events into offset changes on scroll views, found from the
 * view that was hit or, for keys, from the editing field or the whole window. The constructor
 * installs the controllers, whose handlers share state: the motion handler records the position
 * that `wheel` hit-tests, and `dragBegin` stores the scroll views and starting offsets that
 * `dragUpdate` works from. Moves go through `scrollBy`, and a handler that moved something ends
 * with one `moved`, which syncs the mirror.
 */
#include "platform/display/ScrollInput.h"

#include <gdk/gdkkeysyms.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/display/ContentScrolling.h"
#include "platform/display/ViewShown.h"
#include "platform/display/WindowMirror.h"
#include "platform/layout/ViewKind.h"
#include "platform/ui/Responder.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"

namespace plat::display {

namespace {

// A page move keeps this much of the page before it in view.
constexpr double kPageOverlap = 40;

// The innermost scroll view holding `view` (itself included) that scrolls along the axis.
ui::ScrollView* scrollingAncestor(ui::View* view, bool horizontal) {
    // Scroll views that are disabled, or whose content fits along this axis, are passed over, so a
    // list with nothing to scroll leaves the gesture to one around it.
    for (ui::View* v = view; v; v = v->superview()) {
        auto* scroll = layout::viewAs<ui::ScrollView>(v);
        if (!scroll || !scroll->isScrollEnabled()) continue;
        const ui::Point most = scroll->maximumContentOffset();
        if ((horizontal ? most.x : most.y) > 0) return scroll;
    }
    return nullptr;
}

// The tallest shown scroll view under `view` that scrolls vertically.
void tallestScroller(ui::View& view, ui::ScrollView*& best) {
    if (!showsItself(view)) return;
    // A later candidate must be strictly taller to replace `best`, and a view is tested before its
    // subviews: of an outer and an inner scroll view of equal height, the outer wins.
    if (auto* scroll = layout::viewAs<ui::ScrollView>(&view);
        scroll && scroll->isScrollEnabled() && scroll->maximumContentOffset().y > 0 &&
        (!best || scroll->frame().size.height > best->frame().size.height))
        best = scroll;
    for (const auto& sub : view.subviews()) tallestScroller(*sub, best);
}

}  // namespace

ScrollInput::ScrollInput(WindowMirror& mirror) : mirror_(mirror) {
    GtkWidget* canvas = mirror_.canvas();
    wheel_ = gtk_event_controller_scroll_new(GTK_EVENT_CONTROLLER_SCROLL_BOTH_AXES);
    signals_.push_back(SignalConnection::connect(
        wheel_, "scroll", "scrolling by wheel",
        [this](GtkEventControllerScroll* c, double dx, double dy) -> gboolean {
            const bool pixels = gtk_event_controller_scroll_get_unit(c) == GDK_SCROLL_UNIT_SURFACE;
            const bool shift = gtk_event_controller_get_current_event_state(GTK_EVENT_CONTROLLER(c)) & GDK_SHIFT_MASK;
            return wheel(dx, dy, pixels, shift);
        },
        FALSE));
    gtk_widget_add_controller(canvas, wheel_);
    motion_ = gtk_event_controller_motion_new();
    // `enter` counts as well, so a wheel turn straight after the pointer arrives already has the
    // right position.
    for (const char* moved : {"enter", "motion"})
        signals_.push_back(SignalConnection::connect(motion_, moved, "following the pointer",
                                                     [this](GtkEventControllerMotion*, double x, double y) {
                                                         pointer_ = {x, y};
                                                     }));
    gtk_widget_add_controller(canvas, motion_);
    drag_ = gtk_gesture_drag_new();
    gtk_gesture_single_set_button(GTK_GESTURE_SINGLE(drag_), GDK_BUTTON_PRIMARY);
    signals_.push_back(SignalConnection::connect(drag_, "drag-begin", "starting a drag",
                                                 [this](GtkGestureDrag*, double x, double y) { dragBegin(x, y); }));
    signals_.push_back(
        SignalConnection::connect(drag_, "drag-update", "scrolling by drag",
                                  [this](GtkGestureDrag*, double dx, double dy) { dragUpdate(dx, dy); }));
    gtk_widget_add_controller(canvas, GTK_EVENT_CONTROLLER(drag_));
    keys_ = gtk_event_controller_key_new();
    // The capture phase on the window sees a key before the focused widget does, so `key` must
    // return false for whatever that widget should still get.
    gtk_event_controller_set_propagation_phase(keys_, GTK_PHASE_CAPTURE);
    signals_.push_back(SignalConnection::connect(
        keys_, "key-pressed", "scrolling by key",
        [this](GtkEventControllerKey*, guint keyval, guint, GdkModifierType state) -> gboolean {
            return key(keyval, state);
        },
        FALSE));
    gtk_widget_add_controller(GTK_WIDGET(mirror_.gtkWindow()), keys_);
}

// The controllers stay with their widgets; their handlers stop with the connections.
ScrollInput::~ScrollInput() = default;

bool ScrollInput::wheel(double dx, double dy, bool inPixels, bool shift) {
    // With Shift, (0, 1) becomes (1, 0); a delta that already has a horizontal part stays as it
    // is.
    if (shift && dx == 0) std::swap(dx, dy);
    ui::View* hit = mirror_.viewAt(pointer_);
    bool any = false;
    // Each axis looks for its own scroll view, so one diagonal delta may move two different ones.
    for (const bool horizontal : {false, true}) {
        const double delta = horizontal ? dx : dy;
        ui::ScrollView* scroll = scrollerFor(hit, delta, horizontal);
        if (!scroll) continue;
        const double page = horizontal ? scroll->frame().size.width : scroll->frame().size.height;
        // A view 1000 high moves 1000^(2/3) = 100 points for one wheel click; pixel deltas are
        // used as they come.
        const double points = inPixels ? delta : delta * std::pow(std::max(page, 1.0), 2.0 / 3.0);
        // `scrollBy` stands before `any` on purpose: the other way round, `||` would skip the
        // horizontal move once the vertical one had succeeded.
        any = scrollBy(*scroll, horizontal ? ui::Point{points, 0} : ui::Point{0, points}) || any;
    }
    if (any) moved();
    return any;
}

void ScrollInput::dragBegin(double x, double y) {
    dragging_ = false;
    dragStart_ = {x, y};
    ui::View* hit = mirror_.viewAt(dragStart_);
    ui::ScrollView* horizontal = scrollingAncestor(hit, true);
    ui::ScrollView* vertical = scrollingAncestor(hit, false);
    // Held weakly, since a view may go away while the button is down; `dragUpdate` then skips that
    // axis.
    dragX_ = horizontal ? std::static_pointer_cast<ui::ScrollView>(horizontal->ref()) : nullptr;
    dragY_ = vertical ? std::static_pointer_cast<ui::ScrollView>(vertical->ref()) : nullptr;
    if (horizontal) dragFromX_ = horizontal->contentOffset();
    if (vertical) dragFromY_ = vertical->contentOffset();
    if (!horizontal && !vertical) gtk_gesture_set_state(drag_, GTK_EVENT_SEQUENCE_DENIED);
}

void ScrollInput::dragUpdate(double dx, double dy) {
    if (!dragging_) {
        int threshold = 8;
        g_object_get(gtk_widget_get_settings(mirror_.canvas()), "gtk-dnd-drag-threshold", &threshold, nullptr);
        // With a threshold of 8, a movement of (6, 5) is about 7.8 long and still no drag. Once
        // passed, the test is not repeated, so dragging back towards the start keeps moving the
        // content.
        if (std::hypot(dx, dy) < threshold) return;
        // A drag now, not a click: the click gesture on the canvas lets the press go.
        dragging_ = true;
        gtk_gesture_set_state(drag_, GTK_EVENT_SEQUENCE_CLAIMED);
    }
    bool any = false;
    Ref<ui::ScrollView> x = dragX_.lock(), y = dragY_.lock();
    if (x) {
        // The gesture reports its distance from the press, not from the last event, so the target
        // comes from the starting offset: from 100, a `dx` of 30 gives 70 and a following 31 gives
        // 69. `scrollBy` then gets only the step still to go.
        const ui::Point to = x->clampedContentOffset({dragFromX_.x - dx, x->contentOffset().y});
        any = scrollBy(*x, {to.x - x->contentOffset().x, 0}) || any;
    }
    if (y) {
        const ui::Point to = y->clampedContentOffset({y->contentOffset().x, dragFromY_.y - dy});
        any = scrollBy(*y, {0, to.y - y->contentOffset().y}) || any;
    }
    if (any) moved();
}

ui::ScrollView* ScrollInput::keyboardScroller() const {
    if (ui::TextField* field = ui::Responder::current())
        if (ui::ScrollView* scroll = scrollingAncestor(field, false)) return scroll;
    Ref<ui::Window> window = mirror_.window();
    ui::ScrollView* best = nullptr;
    if (window) tallestScroller(*window, best);
    return best;
}

bool ScrollInput::key(guint keyval, GdkModifierType state) {
    if (state & (GDK_CONTROL_MASK | GDK_ALT_MASK)) return false;
    // An open menu and a page shown in the window take their own keys.
    GtkWidget* focus = gtk_root_get_focus(GTK_ROOT(mirror_.gtkWindow()));
    if (focus && (gtk_widget_get_ancestor(focus, GTK_TYPE_POPOVER) || mirror_.nativeChildren().holds(focus)))
        return false;
    const bool editing = ui::Responder::current() != nullptr;
    enum { none, pageUp, pageDown, start, end } move = none;
    switch (keyval) {
    case GDK_KEY_Page_Up:
    case GDK_KEY_KP_Page_Up: move = pageUp; break;
    case GDK_KEY_Page_Down:
    case GDK_KEY_KP_Page_Down: move = pageDown; break;
    case GDK_KEY_Home:
    case GDK_KEY_KP_Home: move = editing ? none : start; break;
    case GDK_KEY_End:
    case GDK_KEY_KP_End: move = editing ? none : end; break;
    default: break;
    }
    if (move == none) return false;
    ui::ScrollView* scroll = keyboardScroller();
    if (!scroll) return false;
    const ui::Point offset = scroll->contentOffset();
    // A view 600 high pages by 560. One 60 high would get 20, which is raised to 40; without this
    // floor a very low view would page backwards.
    const double page = std::max(scroll->frame().size.height - kPageOverlap, kPageOverlap);
    double y = offset.y;
    if (move == pageUp) y -= page;
    if (move == pageDown) y += page;
    if (move == start) y = 0;
    if (move == end) y = scroll->maximumContentOffset().y;
    if (scrollBy(*scroll, {0, y - offset.y})) moved();
    // The key is taken even when nothing moved: End pressed at the content's end asks for a step
    // of 0 and still goes no further.
    return true;
}

void ScrollInput::moved() { mirror_.sync(); }

}  // namespace plat::display
