#include "platform/display/Widgets.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace plat::display {
namespace {

// Registered with the toolkit's type macros: a final type each, the canvas a plain widget, the proxy
// a widget implementing GtkBuildable (its id is the view's accessibility identifier).
G_DECLARE_FINAL_TYPE(VemoCanvas, vemo_canvas, VEMO, CANVAS, GtkWidget)
G_DECLARE_FINAL_TYPE(VemoProxy, vemo_proxy, VEMO, PROXY, GtkWidget)

struct _VemoCanvas {
    GtkWidget parent;
    CanvasHooks* hooks;
};

struct _VemoProxy {
    GtkWidget parent;
    GtkAllocation placement;
    char* identifier;  // owned (g_free), or null
};

void vemoProxyBuildableInit(GtkBuildableIface* iface);

G_DEFINE_FINAL_TYPE(VemoCanvas, vemo_canvas, GTK_TYPE_WIDGET)
G_DEFINE_FINAL_TYPE_WITH_CODE(VemoProxy, vemo_proxy, GTK_TYPE_WIDGET,
                              G_IMPLEMENT_INTERFACE(GTK_TYPE_BUILDABLE, vemoProxyBuildableInit))

VemoCanvas* asCanvas(GtkWidget* widget) { return VEMO_CANVAS(widget); }
VemoProxy* asProxy(GtkWidget* widget) { return VEMO_PROXY(widget); }

void canvasSnapshot(GtkWidget* widget, GtkSnapshot* snapshot) {
    VemoCanvas* canvas = asCanvas(widget);
    if (canvas->hooks && canvas->hooks->paint) canvas->hooks->paint(snapshot);
}

void canvasAllocate(GtkWidget* widget, int width, int height, int) {
    VemoCanvas* canvas = asCanvas(widget);
    if (canvas->hooks && canvas->hooks->allocate) canvas->hooks->allocate(width, height);
}

void canvasMeasure(GtkWidget*, GtkOrientation, int, int* minimum, int* natural, int* minimumBaseline,
                   int* naturalBaseline) {
    // The window's size is the platform window's (the default size); the canvas takes any size.
    *minimum = 1;
    *natural = 1;
    *minimumBaseline = -1;
    *naturalBaseline = -1;
}

// Both widget types own their children (the canvas the solvers' containers and text widgets, a
// container its proxies): they go with their parent.
void unparentChildren(GtkWidget* widget) {
    while (GtkWidget* child = gtk_widget_get_first_child(widget)) gtk_widget_unparent(child);
}

void canvasDispose(GObject* object) {
    unparentChildren(GTK_WIDGET(object));
    G_OBJECT_CLASS(vemo_canvas_parent_class)->dispose(object);
}

void vemo_canvas_class_init(VemoCanvasClass* klass) {
    auto* widgetClass = GTK_WIDGET_CLASS(klass);
    widgetClass->snapshot = canvasSnapshot;
    widgetClass->size_allocate = canvasAllocate;
    widgetClass->measure = canvasMeasure;
    G_OBJECT_CLASS(klass)->dispose = canvasDispose;
    gtk_widget_class_set_accessible_role(widgetClass, GTK_ACCESSIBLE_ROLE_GROUP);
}

void vemo_canvas_init(VemoCanvas* canvas) {
    canvas->hooks = nullptr;
    gtk_widget_set_focusable(GTK_WIDGET(canvas), TRUE);
    gtk_widget_set_overflow(GTK_WIDGET(canvas), GTK_OVERFLOW_HIDDEN);
}

void proxyMeasure(GtkWidget*, GtkOrientation, int, int* minimum, int* natural, int* minimumBaseline,
                  int* naturalBaseline) {
    // Sizes come from the display's own solver, never from the toolkit's measure.
    *minimum = 0;
    *natural = 0;
    *minimumBaseline = -1;
    *naturalBaseline = -1;
}

// A container places each proxy where the solver put it.
void proxyAllocate(GtkWidget* widget, int, int, int) {
    for (GtkWidget* child = gtk_widget_get_first_child(widget); child; child = gtk_widget_get_next_sibling(child))
        if (gtk_widget_should_layout(child)) gtk_widget_size_allocate(child, &asProxy(child)->placement, -1);
}

void proxySnapshot(GtkWidget*, GtkSnapshot*) {}

void proxyDispose(GObject* object) {
    unparentChildren(GTK_WIDGET(object));
    G_OBJECT_CLASS(vemo_proxy_parent_class)->dispose(object);
}

void proxyFinalize(GObject* object) {
    g_free(asProxy(GTK_WIDGET(object))->identifier);
    G_OBJECT_CLASS(vemo_proxy_parent_class)->finalize(object);
}

// The proxy's buildable id is its view's accessibility identifier: the accessibility tree
// (AT-SPI's AccessibleId) reports it, so an outside test finds a field by its identifier.
const char* proxyBuildableId(GtkBuildable* buildable) { return asProxy(GTK_WIDGET(buildable))->identifier; }
void proxySetBuildableId(GtkBuildable* buildable, const char* id) {
    VemoProxy* proxy = asProxy(GTK_WIDGET(buildable));
    g_free(proxy->identifier);
    proxy->identifier = id && *id ? g_strdup(id) : nullptr;
}
void vemoProxyBuildableInit(GtkBuildableIface* buildable) {
    buildable->get_id = proxyBuildableId;
    buildable->set_id = proxySetBuildableId;
}

void vemo_proxy_class_init(VemoProxyClass* klass) {
    auto* widgetClass = GTK_WIDGET_CLASS(klass);
    widgetClass->measure = proxyMeasure;
    widgetClass->size_allocate = proxyAllocate;
    widgetClass->snapshot = proxySnapshot;
    G_OBJECT_CLASS(klass)->dispose = proxyDispose;
    G_OBJECT_CLASS(klass)->finalize = proxyFinalize;
}

void vemo_proxy_init(VemoProxy* proxy) {
    proxy->placement = GtkAllocation{0, 0, 0, 0};
    proxy->identifier = nullptr;
    gtk_widget_set_can_target(GTK_WIDGET(proxy), FALSE);
    gtk_widget_set_can_focus(GTK_WIDGET(proxy), FALSE);
}

}  // namespace

void styleDisplayOnce(GdkDisplay* display, const char* key, const char* css) {
    if (!display || g_object_get_data(G_OBJECT(display), key)) return;
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, css, -1);
    gtk_style_context_add_provider_for_display(display, GTK_STYLE_PROVIDER(provider),
                                               GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_set_data_full(G_OBJECT(display), key, provider, g_object_unref);
}

GtkWidget* newCanvas(CanvasHooks* hooks) {
    GtkWidget* widget = GTK_WIDGET(g_object_new(vemo_canvas_get_type(), nullptr));
    asCanvas(widget)->hooks = hooks;
    return widget;
}

void setCanvasHooks(GtkWidget* canvas, CanvasHooks* hooks) { asCanvas(canvas)->hooks = hooks; }

GtkWidget* newProxy(GtkAccessibleRole role) {
    return GTK_WIDGET(g_object_new(vemo_proxy_get_type(), "accessible-role", role, nullptr));
}

void setProxyIdentifier(GtkWidget* proxy, const std::string& identifier) {
    proxySetBuildableId(GTK_BUILDABLE(proxy), identifier.c_str());
}

void placeProxy(GtkWidget* proxy, const ui::Rect& frame) {
    // Whole units, and nothing a toolkit allocation cannot hold.
    auto unit = [](double value, double (*round)(double)) {
        return std::isfinite(value) ? static_cast<int>(std::clamp(round(value), -1e6, 1e6)) : 0;
    };
    const int x = unit(frame.minX(), std::floor), y = unit(frame.minY(), std::floor);
    const int right = unit(frame.maxX(), std::ceil), bottom = unit(frame.maxY(), std::ceil);
    asProxy(proxy)->placement = GtkAllocation{x, y, std::max(0, right - x), std::max(0, bottom - y)};
}

}  // namespace plat::display
