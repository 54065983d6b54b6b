#pragma once
// One payment presented in GTK (vemo/VemoGtk.h): its window over the host's, the end of the payment
// when that window is asked to close ("MOB_009") or the host's window is destroyed ("MOB_999"
// "WINDOW_DESTROYED") or the display's connection is lost ("MOB_999" "DISPLAY_LOST", called at once:
// the toolkit ends the process next), each told as the library tells an end while the server may
// hold the payment (sdk/Engine/PaymentEnding.h), and the host's callback delivered on the main thread once the
// window has closed. Main thread only; GTK started. The payment's callbacks keep it until they have
// run, a success's on a networking thread: it is shared through plat::releasedOnMain, so it goes on
// the main thread whichever callback lets it go last.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <vemo/Vemo.h>

#include "platform/display/SignalConnection.h"

struct _GtkWindow;
struct _GObject;

namespace vemo::gtk {

class PaymentWindow;

class GtkPayment {
public:
    // Opens the payment's window and starts the payment in it. `delivered` runs right after the
    // host's callback has returned. Returns false when no payment started: no callback will come
    // (a payment is already open), or the error came before the return (`parent` destroyed
    // already or on another display). Throws what `Vemo::process` throws, with nothing left open.
    static bool start(struct _GtkWindow* parent, const std::string& createPaymentAnswer,
                      Vemo::SuccessCallback onSuccess, Vemo::ErrorCallback onError, std::function<void()> delivered);
    ~GtkPayment();

    GtkPayment(struct _GtkWindow* parent, std::function<void()> delivered);

private:
    // Ends the payment with `error` unless it has ended already (main thread).
    void end(const VemoError& error);
    // Closes the window, then calls the host (main thread, once).
    void finish(const std::function<void()>& callHost);
    // Calls the host, then `delivered_` (once: the callers have set `finished_`).
    void deliver(const std::function<void()>& callHost);
    // The display is gone and the process ends next: the host hears of it now.
    void displayLost();
    void watchParent();
    void releaseParent();
    static void onParentDestroyed(void* self);
    static void onParentFinalized(void* self, struct _GObject* parent);

    struct _GtkWindow* parent_ = nullptr;  // watched (not referenced) until the payment ends
    std::vector<plat::display::SignalConnection> parentSignals_;
    std::unique_ptr<PaymentWindow> window_;
    std::uint64_t payment_ = 0;
    std::function<void()> delivered_;
    Vemo::ErrorCallback onError_;  // also held by the payment's error callback
    bool finished_ = false;
    std::atomic<bool> outcome_{false};  // a callback of the payment was called (any thread)
};

}  // namespace vemo::gtk
