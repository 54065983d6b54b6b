/*
 * Sends clicks, drags, wheel turns, keys and window requests to one X window through libxdo. An
 * object pairs a libxdo connection with a window id, taken from a GTK window or given directly,
 * and the input methods do nothing unless ready() finds both. Pointer positions are cut to whole
 * pixels relative to window_. Buttons and keys then go to CURRENTWINDOW, so they land wherever the
 * pointer move just before them has put the pointer. clickWidget() and findWindow() are static and
 * use connections of their own.
 */
#include "tests/support/display/XInput.h"

#include <gdk/x11/gdkx.h>
#include <gtk/gtk.h>

#include <cstdlib>

extern "C" {
#include <xdo.h>
}

#include "platform/display/Display.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace vemo::test {

// Returns early, with both members still empty, when the window has no X11 surface; ready() is
// then false and later calls do nothing.
XInput::XInput(const plat::ui::Window& window) {
    auto* gtkWindow = static_cast<GtkWindow*>(plat::display::Display::nativeWindow(window));
    GdkSurface* surface = gtkWindow ? gtk_native_get_surface(GTK_NATIVE(gtkWindow)) : nullptr;
    if (!surface || !GDK_IS_X11_SURFACE(surface)) return;
    window_ = gdk_x11_surface_get_xid(surface);
    xdo_ = xdo_new(nullptr);
}

XInput::XInput(unsigned long xWindow) : window_(xWindow) { xdo_ = xdo_new(nullptr); }

XInput::~XInput() {
    if (xdo_) xdo_free(static_cast<xdo_t*>(xdo_));
}

void XInput::click(plat::ui::Point point, int button) {
    if (!ready()) return;
    auto* xdo = static_cast<xdo_t*>(xdo_);
    xdo_move_mouse_relative_to_window(xdo, window_, int(point.x), int(point.y));
    // CURRENTWINDOW makes libxdo inject the button through XTest. Naming window_ here would send a
    // synthetic event to that window instead.
    xdo_click_window(xdo, CURRENTWINDOW, button);
}

void XInput::wheel(plat::ui::Point point, int button, int clicks) {
    if (!ready()) return;
    auto* xdo = static_cast<xdo_t*>(xdo_);
    xdo_move_mouse_relative_to_window(xdo, window_, int(point.x), int(point.y));
    for (int i = 0; i < clicks; ++i) xdo_click_window(xdo, CURRENTWINDOW, button);
}

void XInput::drag(plat::ui::Point from, plat::ui::Point to) {
    if (!ready()) return;
    auto* xdo = static_cast<xdo_t*>(xdo_);
    xdo_move_mouse_relative_to_window(xdo, window_, int(from.x), int(from.y));
    xdo_mouse_down(xdo, CURRENTWINDOW, 1);
    constexpr int kSteps = 8;
    // Starts at 1 because the pointer is already at `from`, and step 8 lands exactly on `to`. A
    // drag from x 10 to x 90 passes 20, 30 and so on up to 90.
    for (int i = 1; i <= kSteps; ++i)
        xdo_move_mouse_relative_to_window(xdo, window_, int(from.x + (to.x - from.x) * i / kSteps),
                                          int(from.y + (to.y - from.y) * i / kSteps));
    xdo_mouse_up(xdo, CURRENTWINDOW, 1);
}

bool XInput::clickWidget(void* widget, int button) {
    auto* target = static_cast<GtkWidget*>(widget);
    if (!target || !gtk_widget_get_mapped(target)) return false;
    GtkNative* native = gtk_widget_get_native(target);
    GdkSurface* surface = native ? gtk_native_get_surface(native) : nullptr;
    if (!surface || !GDK_IS_X11_SURFACE(surface)) return false;
    // Laid out and drawn where it will stay: a window or popup just shown has not been laid out yet.
    gtk_test_widget_wait_for_draw(GTK_WIDGET(native));
    // The widget's middle in its native's coordinates, then in its surface's.
    const graphene_point_t middle =
        GRAPHENE_POINT_INIT(float(gtk_widget_get_width(target)) / 2, float(gtk_widget_get_height(target)) / 2);
    graphene_point_t at;
    if (!gtk_widget_compute_point(target, GTK_WIDGET(native), &middle, &at)) return false;
    // The surface can be larger than the native widget, so this offset is added: a middle at 40
    // with an offset of 12 is clicked at 52.
    double dx = 0, dy = 0;
    gtk_native_get_surface_transform(native, &dx, &dy);
    // A popup has an X window of its own, so the click needs that surface's id. This temporary
    // object closes its connection on return.
    XInput input(gdk_x11_surface_get_xid(surface));
    if (!input.ready()) return false;
    input.click({at.x + dx, at.y + dy}, button);
    return true;
}

void XInput::click(const plat::ui::View& view) {
    // Where it is drawn: views of the keyboard layer lie in the layer at the window's bottom.
    const plat::ui::Rect rect = plat::display::Display::drawnRect(view).value_or(view.convert(view.bounds(), nullptr));
    click({rect.midX(), rect.midY()});
}

void XInput::resize(int width, int height) {
    // Flags of 0 make width and height plain pixels, not multiples of the window's size hints.
    if (ready()) xdo_set_window_size(static_cast<xdo_t*>(xdo_), window_, width, height, 0);
}

void XInput::type(const std::string& text) {
    if (!ready()) return;
    auto* xdo = static_cast<xdo_t*>(xdo_);
    // Keys go to the window under the pointer (there is no window manager to give focus).
    xdo_move_mouse_relative_to_window(xdo, window_, 1, 1);
    xdo_enter_text_window(xdo, CURRENTWINDOW, text.c_str(), 0);
}

void XInput::keys(const std::string& sequence) {
    if (!ready()) return;
    auto* xdo = static_cast<xdo_t*>(xdo_);
    xdo_move_mouse_relative_to_window(xdo, window_, 1, 1);
    xdo_send_keysequence_window(xdo, CURRENTWINDOW, sequence.c_str(), 0);
}

void XInput::requestClose() {
    if (!ready()) return;
    auto* xdo = static_cast<xdo_t*>(xdo_);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window_;
    event.xclient.message_type = XInternAtom(xdo->xdpy, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(xdo->xdpy, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the X server delivers the event to the client that created the
    // window.
    XSendEvent(xdo->xdpy, window_, False, NoEventMask, &event);
    // Xlib buffers requests, so without the flush the message could stay unsent.
    XFlush(xdo->xdpy);
}

unsigned long XInput::findWindow(const std::string& namePattern, int pid) {
    static xdo_t* const xdo = xdo_new(nullptr);  // one connection for the searches, kept until exit
    if (!xdo) return 0;
    xdo_search_t search{};
    search.winname = namePattern.c_str();
    search.pid = pid;
    search.max_depth = -1;
    search.only_visible = 1;
    // A window must match name, process and visibility together, at any depth of the window tree.
    search.require = xdo_search::SEARCH_ALL;
    search.searchmask = SEARCH_NAME | SEARCH_PID | SEARCH_ONLYVISIBLE;
    Window* found = nullptr;
    unsigned int count = 0;
    xdo_search_windows(xdo, &search, &found, &count);
    // The first match wins when there are several. The array belongs to the caller, and freeing it
    // is harmless when it is still null.
    const unsigned long window = count > 0 ? found[0] : 0;
    free(found);
    return window;
}

}  // namespace vemo::test
