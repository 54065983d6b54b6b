#pragma once
// The window one payment's screens appear in: a platform window, made the key window, whose root
// screen the library presents from; the display component mirrors it as a GtkWindow, modal and
// transient for the host's window when there is one. Asking that window to close (window manager,
// Escape) calls `onCloseRequest` and leaves it open: the payment decides. Destroying the object
// closes and releases both windows. One at a time; main thread only; needs a started display
// (plat::display::Display).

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

    // The GtkWindow's title (for window managers and tools that look windows up by name).
    static constexpr const char* kTitle = "Payment";
    // The screen the payment's screens are presented from.
    const plat::Ref<plat::ui::ViewController>& root() const { return root_; }
    struct _GtkWindow* gtkWindow() const {
        return gtkWindow_;
    }
    // Whether `window` is the GtkWindow of a payment (one still open, or one whose teardown is yet
    // to come): never the host's window a next payment opens over.
    static bool isPaymentWindow(struct _GtkWindow* window);

private:
    plat::Ref<plat::ui::Window> window_;
    plat::Ref<plat::ui::ViewController> root_;
    struct _GtkWindow* gtkWindow_ = nullptr;
    std::function<void()> onCloseRequest_;
};

}  // namespace vemo::gtk
