#pragma once
// Payments in a GTK 4 application (library VemoPaymentSDKGtk: CMake `Vemo::VemoPaymentSDKGtk`,
// pkg-config `vemo-payment-sdk-gtk`). Including this header needs no GTK header: a `GtkWindow*`
// converts to the `struct _GtkWindow*` taken here.
//
//   vemo::Vemo::initialize(publicKey);
//   vemo::VemoGtk::process(GTK_WINDOW(shopWindow), answer, onSuccess, onError);  // the host runs its loop
//   vemo::VemoGtk::processAndWait(nullptr, answer, onSuccess, onError);           // no loop of its own
//
// Where the screens appear: in a window of the library's own, sized for the form, that closes when
// the payment ends. It is modal and transient for `parent`; with a null parent it is transient for
// the host's active window (the default GtkApplication's active window, else the focused toplevel),
// and with no such window it stands alone.
//
// When the payment server asks for 3-D Secure, the bank's page (WebKitGTK, started with GTK) shows
// inside the payment's window, over the form, dimmed around it; it opens no window of its own. It
// reaches the bank over HTTPS with the usual certificate checks (for a test against the simulator
// on this machine see Vemo::useLoopbackTestServer). A bank's page that can no longer answer ends
// the payment as a page that reports an error does ("MOB_999", detail code "Unexpected error in
// 3DS auth", a detail message that says why, for the host to tell the person): its web process
// ends, it fails to load, or the bank's server leaves a navigation of the page (its first load, a
// Submit) without an answer for 30 s. So does a page the web engine cannot show at all (the engine
// cannot start, or the library was built without it), at once.
//
// Main loop: the library's main thread is the thread that owns GLib's default main context: the
// one running it (g_application_run, g_main_loop_run), or, while no loop runs, the program's first
// thread. The first call made there starts GTK there when the host has not (the host may also have
// called gtk_init itself), and the library's main queue then runs on that context, so a host that
// runs GLib's loop runs the library as well. `processAndWait` runs that context itself until the
// payment's callback has returned, for a program with no loop of its own. `process` may be called
// from any thread, the first call included: GLib's default context carries a call from another
// thread to the main thread (it starts when that loop next runs), where what the call would throw
// reaches onError instead, once (a failure that is no VemoError as "MOB_999"); a `parent` destroyed
// before the call arrives ends it there with "WINDOW_DESTROYED".
//
// Callbacks: exactly one of the two per accepted payment, ON THE MAIN THREAD (GTK's), after the
// payment's window has closed: onSuccess with the server's signed answer, onError with the error
// and the server's answer when there was one. Besides the errors of `Vemo::process`:
//   - "MOB_009" when the payment's window is closed (window manager, Escape) before the end, at
//     once: a request on the way is not waited for;
//   - "MOB_999" with a detail code of vemo/PresentationDetail.h: "NO_DISPLAY" when GTK cannot open
//     a display (the next call tries again) and "OTHER_DISPLAY" when `parent` is on another display
//     than GTK's default one, both called at once, before the call returns; "WINDOW_DESTROYED"
//     when `parent` is destroyed while the payment is open.
// A payment ended by its window (closed, or its parent destroyed) while its request is on the way,
// or after an attempt that may have reached the server unanswered, hears it as a TECHNICAL error
// with what came before in the detail ("REQUEST_PENDING", or that attempt's code: vemo/Vemo.h),
// and has no other outcome: nothing more is sent, and the merchant's server learns the payment's
// status from the payment server.
// A lost connection to the X display ends the program (GTK exits on it): when a payment is open,
// onError gets "MOB_999" "DISPLAY_LOST" first, at once, and the program ends when it returns (the
// payment may or may not have reached the server).
// These calls throw what `Vemo::process` throws ("MOB_002" before `Vemo::initialize`), on the
// calling thread. While a payment is open a new call is refused without a word, as `Vemo::process`
// is (`processAndWait` then returns at once).

#include <string>

#include <vemo/Vemo.h>
#include <vemo/VemoExport.h>

struct _GtkWindow;

namespace vemo {

class VEMO_EXPORT VemoGtk {
public:
    // Starts one payment from the createPayment answer and returns at once. The first call of a
    // process is the exception: it starts the library's display and web engine on the host's loop
    // and builds the first window there, returning after about 0.3-0.5 s, and the window's first
    // drawing then holds the loop for one turn of about 0.7-0.8 s (measured on a virtual display with
    // GTK's software renderer, release build); later calls return within a few tens of ms.
    static void process(struct _GtkWindow* parent, const std::string& createPaymentAnswer,
                        Vemo::SuccessCallback onSuccess, Vemo::ErrorCallback onError);
    // The same, then runs GLib's default main context on the calling thread until the payment's
    // callback has returned. Only where that loop is free: called from inside a running GLib loop
    // (use `process` there) or from another thread than the main one, it throws "MOB_999" with the
    // detail "LOOP_UNAVAILABLE" and starts nothing.
    static void processAndWait(struct _GtkWindow* parent, const std::string& createPaymentAnswer,
                               Vemo::SuccessCallback onSuccess, Vemo::ErrorCallback onError);
};

}  // namespace vemo
