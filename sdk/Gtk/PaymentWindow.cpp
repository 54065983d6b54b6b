#include "sdk/Gtk/PaymentWindow.h"

#include <gtk/gtk.h>

#include <utility>

#include "platform/display/Display.h"
#include "platform/ui/Application.h"
#include "platform/ui/Color.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

namespace vemo::gtk {

using plat::display::Display;

namespace {
// Set on the GtkWindow a payment's window is mirrored into.
constexpr const char* kPaymentWindowKey = "vemo-payment-window";
}  // namespace

PaymentWindow::PaymentWindow(GtkWindow* parent, std::function<void()> onCloseRequest)
    : onCloseRequest_(std::move(onCloseRequest)) {
    window_ = plat::ui::Window::make(plat::ui::Screen::main().bounds());
    root_ = std::make_shared<plat::ui::ViewController>();
    window_->setRootViewController(root_);
    root_->view()->setBackgroundColor(plat::ui::Color::white());

    // One payment at a time: its window is the one the display reports closing. The handler is
    // this window's own: a window of the payment before, torn down later, leaves it in place.
    plat::ui::Window* shown = window_.get();
    Display::setWindowClosedHandler(
        [shown, this](plat::ui::Window& closing) {
            if (&closing == shown && onCloseRequest_) onCloseRequest_();
        },
        shown);
    // The display mirrors the key window (the one the payment's screens, and the privacy cover, go
    // to), transient and modal for the parent given while it is shown.
    Display::setParentWindow(parent);
    window_->makeKeyAndVisible();
    Display::setParentWindow(nullptr);
    gtkWindow_ = static_cast<GtkWindow*>(Display::nativeWindow(*window_));
    if (gtkWindow_) {
        gtk_window_set_title(gtkWindow_, kTitle);
        g_object_set_data(G_OBJECT(gtkWindow_), kPaymentWindowKey, GINT_TO_POINTER(1));
    }
}

PaymentWindow::~PaymentWindow() {
    Display::clearWindowClosedHandler(*window_);
    window_->setHidden(true);
    // Dropped by the application, the window's mirror closes its GtkWindow now.
    plat::ui::Application::shared().removeWindow(window_.get());
}

bool PaymentWindow::isPaymentWindow(GtkWindow* window) {
    return window && g_object_get_data(G_OBJECT(window), kPaymentWindowKey) != nullptr;
}

}  // namespace vemo::gtk
