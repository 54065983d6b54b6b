#include "sdk/Gtk/PaymentWindow.h"

#include <gtk/gtk.h>

#include <utility>

#include "platform/ui/Application.h"
#include "platform/ui/Color.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

namespace vemo::gtk {

namespace {

gboolean onCloseRequest(GtkWindow*, gpointer data) {
    auto* callback = static_cast<std::function<void()>*>(data);
    if (*callback) (*callback)();
    return TRUE;  // the payment closes the window when it ends
}

}  // namespace

PaymentWindow::PaymentWindow(GtkWindow* parent, std::function<void()> onCloseRequest)
    : onCloseRequest_(std::move(onCloseRequest)) {
    const plat::ui::Rect frame = plat::ui::Screen::main().bounds();
    window_ = plat::ui::Window::make(frame);
    root_ = std::make_shared<plat::ui::ViewController>();
    window_->setRootViewController(root_);
    root_->view()->setBackgroundColor(plat::ui::Color::white());
    // The key window: the one the payment's screens, and the privacy cover, go to.
    window_->makeKeyAndVisible();

    GtkWidget* widget = gtk_window_new();
    gtkWindow_ = GTK_WINDOW(widget);
    g_object_ref_sink(widget);
    if (parent) {
        gtk_window_set_display(gtkWindow_, gtk_widget_get_display(GTK_WIDGET(parent)));
        gtk_window_set_transient_for(gtkWindow_, parent);
        gtk_window_set_modal(gtkWindow_, TRUE);
    }
    gtk_window_set_default_size(gtkWindow_, static_cast<int>(frame.size.width), static_cast<int>(frame.size.height));
    g_signal_connect(gtkWindow_, "close-request", G_CALLBACK(gtk::onCloseRequest), &onCloseRequest_);
    gtk_window_present(gtkWindow_);
}

PaymentWindow::~PaymentWindow() {
    g_signal_handlers_disconnect_by_data(gtkWindow_, &onCloseRequest_);
    gtk_window_destroy(gtkWindow_);
    g_object_unref(gtkWindow_);
    plat::ui::Application::shared().removeWindow(window_.get());
}

}  // namespace vemo::gtk
