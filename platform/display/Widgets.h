#pragma once
// The two toolkit widget types the display is made of (internal to platform/display):
//  - the canvas: the one child of a mirrored GtkWindow; it draws the platform view tree through
//    its hooks, places the text widgets and holds the solver container;
//  - the proxy: a widget that stands for one platform view inside the solver container (and is that
//    container too). The container allocates each proxy at the frame the solver gave its view
//    (`placeProxy`, in the window's space), so that the accessibility tree reports where the view
//    is; the toolkit solves nothing. A proxy is the view's node in the accessibility tree: the
//    view's role, its label and its accessibility identifier (as the buildable id, which AT-SPI
//    reports as AccessibleId).
// Both call plain C++ hooks owned by the window mirror, which outlives them. Main thread only.

#include <gtk/gtk.h>

#include <functional>
#include <string>

#include "platform/ui/Geometry.h"

namespace plat::display {

struct CanvasHooks {
    std::function<void(GtkSnapshot*)> paint;
    std::function<void(int width, int height)> allocate;
};

// Adds the style sheet `css` to every widget of `display`, once per `key` (the display keeps it).
void styleDisplayOnce(GdkDisplay* display, const char* key, const char* css);

// A canvas calling `hooks` (not owned; null detaches).
GtkWidget* newCanvas(CanvasHooks* hooks);
void setCanvasHooks(GtkWidget* canvas, CanvasHooks* hooks);

// A proxy (a container when proxies are made in it), measured 0 × 0. Never drawn and never a
// pointer target.
GtkWidget* newProxy(GtkAccessibleRole role = GTK_ACCESSIBLE_ROLE_PRESENTATION);
// The identifier an outside test finds the view by ("" for none).
void setProxyIdentifier(GtkWidget* proxy, const std::string& identifier);
// Where the proxy's container allocates it from the next allocation on (whole units: left and top
// rounded down, width and height up).
void placeProxy(GtkWidget* proxy, const ui::Rect& frame);

}  // namespace plat::display
