#include "platform/display/Widgets.h"

#include <cmath>
#include <cstring>

namespace plat::display {
namespace {

struct VemoCanvas {
    GtkWidget parent;
    CanvasHooks* hooks;
};
struct VemoCanvasClass {
    GtkWidgetClass parent;
};

struct VemoProxy {
    GtkWidget parent;
    IntrinsicSize* intrinsic;
    char* identifier;  // owned (g_free), or null
};
struct VemoProxyClass {
    GtkWidgetClass parent;
};

GType canvasType();
GType proxyType();

VemoCanvas* asCanvas(GtkWidget* widget) {
    return reinterpret_cast<VemoCanvas*>(
        g_type_check_instance_cast(reinterpret_cast<GTypeInstance*>(widget), canvasType()));
}
VemoProxy* asProxy(GtkWidget* widget) {
    return reinterpret_cast<VemoProxy*>(
        g_type_check_instance_cast(reinterpret_cast<GTypeInstance*>(widget), proxyType()));
}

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
void unparentChildrenDispose(GObject* object) {
    GtkWidget* widget = GTK_WIDGET(object);
    while (GtkWidget* child = gtk_widget_get_first_child(widget)) gtk_widget_unparent(child);
    G_OBJECT_CLASS(g_type_class_peek_parent(G_OBJECT_GET_CLASS(object)))->dispose(object);
}

void canvasClassInit(gpointer klass, gpointer) {
    auto* widgetClass = GTK_WIDGET_CLASS(klass);
    widgetClass->snapshot = canvasSnapshot;
    widgetClass->size_allocate = canvasAllocate;
    widgetClass->measure = canvasMeasure;
    G_OBJECT_CLASS(klass)->dispose = unparentChildrenDispose;
    gtk_widget_class_set_accessible_role(widgetClass, GTK_ACCESSIBLE_ROLE_GROUP);
}

void canvasInit(GTypeInstance* instance, gpointer) {
    reinterpret_cast<VemoCanvas*>(instance)->hooks = nullptr;
    gtk_widget_set_focusable(GTK_WIDGET(instance), TRUE);
    gtk_widget_set_overflow(GTK_WIDGET(instance), GTK_OVERFLOW_HIDDEN);
}

void proxyMeasure(GtkWidget* widget, GtkOrientation orientation, int, int* minimum, int* natural, int* minimumBaseline,
                  int* naturalBaseline) {
    VemoProxy* proxy = asProxy(widget);
    double size = 0;
    if (proxy->intrinsic && *proxy->intrinsic) {
        const ui::Size intrinsic = (*proxy->intrinsic)();
        size = orientation == GTK_ORIENTATION_HORIZONTAL ? intrinsic.width : intrinsic.height;
    }
    // No required minimum: the platform lets constraints of any priority compress a view; the
    // natural size is the solver's medium-strength wish.
    *minimum = 0;
    *natural = size > 0 && std::isfinite(size) ? static_cast<int>(std::ceil(std::min(size, 1e6))) : 0;
    *minimumBaseline = -1;
    *naturalBaseline = -1;
}

void proxySnapshot(GtkWidget*, GtkSnapshot*) {}

void proxyFinalize(GObject* object) {
    g_free(asProxy(GTK_WIDGET(object))->identifier);
    G_OBJECT_CLASS(g_type_class_peek_parent(G_OBJECT_GET_CLASS(object)))->finalize(object);
}

// The proxy's buildable id is its view's accessibility identifier: the accessibility tree
// (AT-SPI's AccessibleId) reports it, so an outside test finds a field by its identifier.
const char* proxyBuildableId(GtkBuildable* buildable) { return asProxy(GTK_WIDGET(buildable))->identifier; }
void proxySetBuildableId(GtkBuildable* buildable, const char* id) {
    VemoProxy* proxy = asProxy(GTK_WIDGET(buildable));
    g_free(proxy->identifier);
    proxy->identifier = id && *id ? g_strdup(id) : nullptr;
}
void proxyBuildableInit(gpointer iface, gpointer) {
    auto* buildable = static_cast<GtkBuildableIface*>(iface);
    buildable->get_id = proxyBuildableId;
    buildable->set_id = proxySetBuildableId;
}

void proxyClassInit(gpointer klass, gpointer) {
    auto* widgetClass = GTK_WIDGET_CLASS(klass);
    widgetClass->measure = proxyMeasure;
    widgetClass->snapshot = proxySnapshot;
    G_OBJECT_CLASS(klass)->dispose = unparentChildrenDispose;
    G_OBJECT_CLASS(klass)->finalize = proxyFinalize;
}

void proxyInit(GTypeInstance* instance, gpointer) {
    reinterpret_cast<VemoProxy*>(instance)->intrinsic = nullptr;
    reinterpret_cast<VemoProxy*>(instance)->identifier = nullptr;
    gtk_widget_set_can_target(GTK_WIDGET(instance), FALSE);
    gtk_widget_set_can_focus(GTK_WIDGET(instance), FALSE);
}

GType registerType(const char* name, GType parent, size_t classSize, GClassInitFunc classInit, size_t instanceSize,
                   GInstanceInitFunc instanceInit) {
    GTypeInfo info{};
    info.class_size = static_cast<guint16>(classSize);
    info.class_init = classInit;
    info.instance_size = static_cast<guint16>(instanceSize);
    info.instance_init = instanceInit;
    return g_type_register_static(parent, name, &info, GTypeFlags(0));
}

GType canvasType() {
    static const GType type = registerType("VemoCanvas", GTK_TYPE_WIDGET, sizeof(VemoCanvasClass), canvasClassInit,
                                           sizeof(VemoCanvas), canvasInit);
    return type;
}

GType proxyType() {
    static const GType type = [] {
        const GType registered = registerType("VemoProxy", GTK_TYPE_WIDGET, sizeof(VemoProxyClass), proxyClassInit,
                                              sizeof(VemoProxy), proxyInit);
        const GInterfaceInfo buildable{proxyBuildableInit, nullptr, nullptr};
        g_type_add_interface_static(registered, GTK_TYPE_BUILDABLE, &buildable);
        return registered;
    }();
    return type;
}

}  // namespace

GtkWidget* newCanvas(CanvasHooks* hooks) {
    GtkWidget* widget = GTK_WIDGET(g_object_new(canvasType(), nullptr));
    asCanvas(widget)->hooks = hooks;
    return widget;
}

void setCanvasHooks(GtkWidget* canvas, CanvasHooks* hooks) { asCanvas(canvas)->hooks = hooks; }

GtkWidget* newProxy(IntrinsicSize* intrinsic, GtkAccessibleRole role) {
    GtkWidget* widget = GTK_WIDGET(g_object_new(proxyType(), "accessible-role", role, nullptr));
    asProxy(widget)->intrinsic = intrinsic;
    return widget;
}

void setProxyIdentifier(GtkWidget* proxy, const std::string& identifier) {
    proxySetBuildableId(GTK_BUILDABLE(proxy), identifier.c_str());
}

void setProxyIntrinsic(GtkWidget* proxy, IntrinsicSize* intrinsic) { asProxy(proxy)->intrinsic = intrinsic; }

}  // namespace plat::display
