#pragma once
// The window one payment's screens appear in: a platform window whose root screen the library
// presents from, shown as a GtkWindow of its own, modal and transient for the host's window when
// there is one, on that window's display. Asking the window to close (window manager, Escape) calls
// `onCloseRequest` and leaves the window open: the payment decides. Destroying the object closes
// and releases both windows. Main thread only; needs a started GTK (plat::display::GtkRuntime).

#include <functional>
#include <memory>

#include "platform/foundation/Object.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

struct _GtkWindow;

namespace vemo::gtk {

class PaymentWindow {
public:
    PaymentWindow(struct _GtkWindow* parent, std::function<void()> onCloseRequest);
    ~PaymentWindow();
    PaymentWindow(const PaymentWindow&) = delete;
    PaymentWindow& operator=(const PaymentWindow&) = delete;

    // The screen the payment's screens are presented from.
    const plat::Ref<plat::ui::ViewController>& root() const { return root_; }
    struct _GtkWindow* gtkWindow() const {
        return gtkWindow_;
    }

private:
    plat::Ref<plat::ui::Window> window_;
    plat::Ref<plat::ui::ViewController> root_;
    struct _GtkWindow* gtkWindow_ = nullptr;
    std::function<void()> onCloseRequest_;
};

}  // namespace vemo::gtk
