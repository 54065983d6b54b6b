/*
 * Copies a mapped window's pixels from the X server into RGBA bytes, and sets the surface scale of
 * the default display. xWindowPixels() goes from the widget to its surface and X window id, asks
 * the server for the size, fetches the image and splits each pixel with channel(), using the
 * image's own colour masks. Both public functions give up, with nothing or false, when the display
 * is not X11.
 */
#include "tests/display/XScreen.h"

#include <gtk/gtk.h>

#include <gdk/x11/gdkx.h>

// Last: Xlib's macros (None, Status, Bool) clash with the names of the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace vemo::test {

namespace {

// The 8 bits of `pixel` under `mask` (a TrueColor channel).
uint8_t channel(unsigned long pixel, unsigned long mask) {
    // Without a set bit the search below would have nowhere to stop.
    if (!mask) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    // The channel's largest value, used to stretch it to 0..255. Mask 0xF800 gives shift 11 and
    // top 31, so a channel value of 31 becomes 255 and 16 becomes 16 * 255 / 31 = 131.
    const unsigned long top = mask >> shift;
    return uint8_t(((pixel & mask) >> shift) * 255 / top);
}

}  // namespace

std::optional<plat::display::Pixels> xWindowPixels(void* gtkWindow) {
    auto* widget = static_cast<GtkWidget*>(gtkWindow);
    if (!widget || !gtk_widget_get_mapped(widget)) return std::nullopt;
    GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(widget));
    GdkDisplay* display = gtk_widget_get_display(widget);
    if (!surface || !GDK_IS_X11_DISPLAY(display)) return std::nullopt;
    ::Display* x = gdk_x11_display_get_xdisplay(display);
    const ::Window xid = gdk_x11_surface_get_xid(surface);
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(x, xid, &attributes) || attributes.width <= 0 || attributes.height <= 0)
        return std::nullopt;
    XImage* image =
        XGetImage(x, xid, 0, 0, unsigned(attributes.width), unsigned(attributes.height), AllPlanes, ZPixmap);
    if (!image) return std::nullopt;
    plat::display::Pixels pixels;
    pixels.width = attributes.width;
    pixels.height = attributes.height;
    pixels.rgba.resize(size_t(pixels.width) * size_t(pixels.height) * 4);
    for (int y = 0; y < pixels.height; ++y)
        for (int px = 0; px < pixels.width; ++px) {
            const unsigned long pixel = XGetPixel(image, px, y);
            // Rows follow each other without padding, four bytes a pixel: at width 10, pixel (3,
            // 2) starts at byte (2 * 10 + 3) * 4 = 92.
            uint8_t* out = &pixels.rgba[(size_t(y) * size_t(pixels.width) + size_t(px)) * 4];
            out[0] = channel(pixel, image->red_mask);
            out[1] = channel(pixel, image->green_mask);
            out[2] = channel(pixel, image->blue_mask);
            out[3] = 255;
        }
    XDestroyImage(image);
    return pixels;
}

bool setXScale(int scale) {
    GdkDisplay* display = gdk_display_get_default();
    if (!display || !GDK_IS_X11_DISPLAY(display)) return false;
    gdk_x11_display_set_surface_scale(display, scale);
    return true;
}

}  // namespace vemo::test
