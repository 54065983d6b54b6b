#include "platform/display/InputRouter.h"

#include <gdk/gdkkeysyms.h>

#include "platform/display/KeyboardFocus.h"
#include "platform/display/ViewShown.h"
#include "platform/display/WindowMirror.h"
#include "platform/layout/ViewKind.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Responder.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace plat::display {

namespace {

using namespace plat::ui;

Toolbar* accessoryBar(TextField& field) { return layout::viewAs<Toolbar>(field.inputAccessoryView().get()); }

BarButtonItem* barItem(Toolbar& bar, bool last) {
    const auto& items = bar.items();
    auto pick = [](const Ref<BarButtonItem>& item) { return !item->isFlexibleSpace() && item->isEnabled(); };
    if (last) {
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            if (pick(*it)) return it->get();
    } else {
        for (auto& item : items)
            if (pick(item)) return item.get();
    }
    return nullptr;
}

// The view a click on `hit` acts on, as `tap` finds it: an item of a bar before a view around it,
// else `clickTarget`'s; null when none.
View* clickTaker(View* hit) {
    if (!hit) return nullptr;
    View* target = clickTarget(*hit);
    for (View* v = hit; v && v != target; v = v->superview())
        if (dynamic_cast<Toolbar*>(v->superview())) return v;
    return target;
}

}  // namespace

InputRouter::InputRouter(WindowMirror& mirror, std::function<void()> closeRequested)
    : mirror_(mirror), closeRequested_(std::move(closeRequested)) {
    click_ = gtk_gesture_click_new();
    gtk_gesture_single_set_button(GTK_GESTURE_SINGLE(click_), GDK_BUTTON_PRIMARY);
    signals_.push_back(
        SignalConnection::connect(click_, "pressed", "a press", [this](GtkGestureClick*, int, double x, double y) {
            pressed({x, y});
        }));
    // A press that becomes a drag (ScrollInput claims it) ends without a release here.
    signals_.push_back(
        SignalConnection::connect(click_, "released", "a click", [this](GtkGestureClick*, int, double x, double y) {
            released({x, y});
        }));
    gtk_widget_add_controller(mirror_.canvas(), GTK_EVENT_CONTROLLER(click_));
    keys_ = gtk_event_controller_key_new();
    gtk_event_controller_set_propagation_phase(keys_, GTK_PHASE_CAPTURE);
    // A key whose handling failed is taken (not passed on to the widget under it).
    signals_.push_back(SignalConnection::connect(
        keys_, "key-pressed", "a key press",
        [this](GtkEventControllerKey*, guint keyval, guint, GdkModifierType state) -> gboolean {
            return key(keyval, state);
        },
        TRUE));
    gtk_widget_add_controller(GTK_WIDGET(mirror_.gtkWindow()), keys_);
}

InputRouter::~InputRouter() = default;

void InputRouter::pressed(Point point) {
    press_.reset();
    View* control = clickTaker(mirror_.viewAt(point));
    press_ = Press{control ? Weak<View>(control->ref()) : Weak<View>(), control != nullptr};
}

void InputRouter::released(Point point) {
    if (!press_) return;
    const Press press = *press_;
    press_.reset();
    View* control = clickTaker(mirror_.viewAt(point));
    const Ref<View> pressedOn = press.control.lock();
    if (press.onControl ? control && control == pressedOn.get() : !control) tap(point);
}

bool InputRouter::tap(Point point) {
    Ref<Window> window = mirror_.window();
    if (!window) return false;
    // A click ends the keyboard's focus on a control (a field it focuses edits).
    mirror_.keyboardFocus().clear();
    View* hit = mirror_.viewAt(point);
    if (!hit) return false;
    // A view that shows its own widget (a web view's page) takes its pointer input itself.
    for (View* v = hit; v; v = v->superview())
        if (mirror_.nativeChildren().placed(*v)) return false;
    Ref<View> keep = hit->ref();
    View* target = clickTarget(*hit);
    bool taken = false;
    // An item of a bar (the keyboard layer's Close and Done) takes the click before a view around it.
    for (View* v = hit; v && v != target && !taken; v = v->superview())
        if (auto* bar = layout::viewAs<Toolbar>(v->superview())) {
            for (auto& item : bar->items())
                if (item->view() == v) item->fire();
            taken = true;
        }
    if (!taken && target) {
        if (!reachableInTree(*target) || !target->canBecomeFocused()) return false;
        const bool activated = target->accessibilityActivate();
        taken = activated || !layout::viewAs<TextField>(target);
    }
    mirror_.sync();
    return taken;
}

bool InputRouter::moveFocus(bool forward) {
    Ref<Window> window = mirror_.window();
    if (!window) return false;
    KeyboardFocus& focus = mirror_.keyboardFocus();
    // Tab goes on from an editing field that asks for it as its return does: the field checks its
    // value first and may keep the focus (showing why). The form cannot move the focus meanwhile;
    // the fields that leaving the field built (the card's, once its number is accepted) come first,
    // else the next stop in the window as leaving the field left it. Any other field is left
    // without its return, which may submit.
    if (TextField* field = Responder::current();
        forward && field && field->window() == window.get() && field->checksValueBeforeKeyboardMove()) {
        Ref<View> keep = field->ref();
        focus.follow(*window);
        const std::vector<Weak<View>> known = focus.fieldStops(*window);
        bool leaves = true;
        {
            Responder::KeyboardMove hold(nullptr);
            leaves = field->userPressedReturn();
        }
        mirror_.sync();
        if (!leaves && field->isEditing()) return true;
        if (focus.focusNewField(*window, known)) {
            mirror_.sync();
            return true;
        }
    }
    const bool moved = focus.move(*window, forward);
    // A control taking the focus is scrolled into view as an editing field is.
    if (View* control = focus.focused(*window)) mirror_.bringIntoView(*control);
    mirror_.sync();
    return moved;
}

bool InputRouter::activateFocused() {
    Ref<Window> window = mirror_.window();
    if (!window || !mirror_.keyboardFocus().activate(*window)) return false;
    mirror_.sync();
    return true;
}

bool InputRouter::key(guint keyval, GdkModifierType state) {
    const bool control = state & GDK_CONTROL_MASK;
    const bool shift = state & GDK_SHIFT_MASK;
    TextField* field = Responder::current();
    Ref<View> keep = field ? field->ref() : nullptr;
    // A page shown in the window (a web view's widget) takes its own keys, Tab and Enter too; only
    // Escape still asks the window to close.
    GtkWidget* focus = gtk_root_get_focus(GTK_ROOT(mirror_.gtkWindow()));
    if (keyval != GDK_KEY_Escape && mirror_.nativeChildren().holds(focus)) return false;
    // An open edit menu takes its own keys (arrows, Enter, Escape).
    if (focus && gtk_widget_get_ancestor(focus, GTK_TYPE_POPOVER)) return false;
    // The context-menu key and Shift+F10 open the field's edit menu (never the toolkit's own).
    if (field && (keyval == GDK_KEY_Menu || (shift && keyval == GDK_KEY_F10))) {
        if (TextInputBridge* bridge = mirror_.bridgeFor(*field)) bridge->editMenu().open(std::nullopt);
        return true;
    }
    switch (keyval) {
    case GDK_KEY_Tab:
    case GDK_KEY_KP_Tab: return moveFocus(!shift);
    case GDK_KEY_ISO_Left_Tab: return moveFocus(false);
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter:
        if (!field) return activateFocused();
        if (Toolbar* bar = accessoryBar(*field); bar && barItem(*bar, true))
            barItem(*bar, true)->fire();
        else
            field->userPressedReturn();
        mirror_.sync();
        return true;
    case GDK_KEY_Escape: {
        if (field) {
            if (Toolbar* bar = accessoryBar(*field); bar && barItem(*bar, false)) {
                barItem(*bar, false)->fire();
                mirror_.sync();
                return true;
            }
        }
        Ref<Window> window = mirror_.window();
        if (!window) return false;
        // The front-most screen's view, then up its chain.
        ViewController* top = window->rootViewController().get();
        while (top && top->presentedViewController()) top = top->presentedViewController();
        if (top && top->isViewLoaded()) {
            Ref<View> view = top->view();
            for (View* v = view.get(); v; v = v->superview())
                if (v->accessibilityPerformEscape()) {
                    mirror_.sync();
                    return true;
                }
        }
        if (closeRequested_) closeRequested_();
        return true;
    }
    case GDK_KEY_space:
    case GDK_KEY_KP_Space:
        if (!field) return activateFocused();
        break;
    default: break;
    }
    if (!field) return false;
    const bool copy = (control && (keyval == GDK_KEY_c || keyval == GDK_KEY_C || keyval == GDK_KEY_Insert));
    const bool cut = (control && (keyval == GDK_KEY_x || keyval == GDK_KEY_X)) || (shift && keyval == GDK_KEY_Delete);
    const bool paste = (control && (keyval == GDK_KEY_v || keyval == GDK_KEY_V)) || (shift && keyval == GDK_KEY_Insert);
    if (copy) return !field->canPerformAction(EditAction::copy, nullptr);
    if (cut) return !field->canPerformAction(EditAction::cut, nullptr);
    if (paste) return !field->canPerformAction(EditAction::paste, nullptr);
    return false;
}

}  // namespace plat::display
