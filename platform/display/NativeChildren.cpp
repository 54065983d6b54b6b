#include "platform/display/NativeChildren.h"

#include <algorithm>
#include <cmath>

#include "platform/display/ViewShown.h"
#include "platform/web/WebView.h"

namespace plat::display {

namespace {

// Gives the keyboard focus to `canvas` when `widget` (or a widget inside it) holds it. A page
// widget hidden or taken out of its window while focused keeps a reference the toolkit never gives
// back (GTK 4.8 with WebKitGTK 6.0): it would outlive its engine, never finalized, and a hidden
// page would go on taking the keys.
void moveFocusOff(GtkWidget* widget, GtkWidget* canvas) {
    GtkRoot* root = gtk_widget_get_root(widget);
    GtkWidget* focus = root ? gtk_root_get_focus(root) : nullptr;
    if (focus && (focus == widget || gtk_widget_is_ancestor(focus, widget))) gtk_widget_grab_focus(canvas);
}

}  // namespace

NativeChildren::~NativeChildren() {
    for (auto& [view, child] : children_) release(child);
}

GtkWidget* NativeChildren::widgetOf(const ui::View& view) {
    auto* web = dynamic_cast<const web::WebView*>(&view);
    auto* widget = web ? static_cast<GtkWidget*>(web->nativeView()) : nullptr;
    return widget && GTK_IS_WIDGET(widget) ? widget : nullptr;
}

void NativeChildren::release(Child& child) {
    if (!child.widget) return;
    if (gtk_widget_get_parent(child.widget) == canvas_) {
        moveFocusOff(child.widget, canvas_);
        gtk_widget_unparent(child.widget);
    }
    g_object_unref(child.widget);
    child.widget = nullptr;
}

void NativeChildren::sync(const std::vector<Ref<ui::View>>& views) {
    std::map<const ui::View*, GtkWidget*> present;
    for (const auto& view : views)
        if (GtkWidget* widget = widgetOf(*view)) present[view.get()] = widget;
    for (auto it = children_.begin(); it != children_.end();) {
        auto found = present.find(it->first);
        // Gone from the window, or another view (or widget) at the same address.
        if (found == present.end() || found->second != it->second.widget || it->second.view.expired()) {
            release(it->second);
            it = children_.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& view : views) {
        auto found = present.find(view.get());
        if (found == present.end() || children_.count(view.get())) continue;
        GtkWidget* widget = found->second;
        if (gtk_widget_get_parent(widget)) continue;  // shown elsewhere by its owner
        g_object_ref(widget);
        // The view's rectangle decides its size here, not the size it asked for unplaced.
        gtk_widget_set_size_request(widget, -1, -1);
        gtk_widget_set_parent(widget, canvas_);
        gtk_widget_set_child_visible(widget, FALSE);
        children_[view.get()] = Child{view, widget, false};
    }
    bool changed = false;
    for (auto& [key, child] : children_) {
        Ref<ui::View> view = child.view.lock();
        const bool visible = view && shownInTree(*view);
        if (visible == child.shown) continue;
        changed = true;
        child.shown = visible;
        if (!visible) moveFocusOff(child.widget, canvas_);
        gtk_widget_set_child_visible(child.widget, visible);
        if (visible) gtk_widget_grab_focus(child.widget);
    }
    if (changed) gtk_widget_queue_allocate(canvas_);
}

void NativeChildren::allocate() {
    for (auto& [key, child] : children_) {
        Ref<ui::View> view = child.view.lock();
        if (!view || !child.shown) continue;
        const ui::Rect rect = view->convert(view->bounds(), nullptr);
        const int x = int(std::lround(rect.minX())), y = int(std::lround(rect.minY()));
        GtkAllocation allocation{x, y, std::max(1, int(std::lround(rect.maxX())) - x),
                                 std::max(1, int(std::lround(rect.maxY())) - y)};
        int minimum = 0, natural = 0;
        gtk_widget_measure(child.widget, GTK_ORIENTATION_HORIZONTAL, -1, &minimum, &natural, nullptr, nullptr);
        allocation.width = std::max(allocation.width, minimum);
        gtk_widget_measure(child.widget, GTK_ORIENTATION_VERTICAL, allocation.width, &minimum, &natural, nullptr,
                           nullptr);
        allocation.height = std::max(allocation.height, minimum);
        gtk_widget_size_allocate(child.widget, &allocation, -1);
    }
}

GtkWidget* NativeChildren::placed(const ui::View& view) const {
    auto found = children_.find(&view);
    return found == children_.end() ? nullptr : found->second.widget;
}

bool NativeChildren::holds(GtkWidget* widget) const {
    if (!widget) return false;
    for (const auto& [key, child] : children_)
        if (widget == child.widget || gtk_widget_is_ancestor(widget, child.widget)) return true;
    return false;
}

}  // namespace plat::display
