/* Payments in a GTK 4 application, for hosts written in C (library VemoPaymentSDKGtk: pkg-config
 * `vemo-payment-sdk-gtk`, CMake `Vemo::VemoPaymentSDKGtk`). Including this header needs no GTK
 * header: a `GtkWindow*` converts to the `struct _GtkWindow*` taken here. The rules are those of the
 * C++ calls (vemo/VemoGtk.h); the error and response types, the callbacks and the argument checks
 * those of vemo/vemo.h.
 *
 *   vemo_initialize(public_key, NULL, NULL);
 *   vemo_gtk_process(GTK_WINDOW(shop_window), answer, on_success, on_error, shop, &error);  // host runs its loop
 *   vemo_gtk_process_and_wait(NULL, answer, on_success, on_error, NULL, &error);           // no loop of its own
 *
 * The payment's screens open in a window of the library's own, modal and transient for `parent`
 * (NULL: the host's active window, else none); the library's main thread is the one that owns
 * GLib's default main context (the one running it, else the program's first thread): the first call
 * made there starts GTK unless the host did, the library then runs on that context, and calls from
 * other threads are carried there. Exactly one callback per accepted payment, on_success as well as
 * on_error ON THAT MAIN THREAD (unlike vemo_process, whose on_success comes on a networking thread),
 * after the payment's window has closed; closing that window (window manager, Escape, the form's
 * quit button) gives "MOB_009" at once, without waiting for a request on the way: technical, with
 * "REQUEST_PENDING" or the earlier unanswered attempt's code in the detail, when the server may hold
 * the payment (the rule of vemo/vemo.h, which holds for every end below too); no display gives
 * "MOB_999" with the detail "NO_DISPLAY" (the next call tries again), a `parent` on another display
 * "OTHER_DISPLAY" (both before the call returns); the detail codes are named for C in
 * vemo/vemo_detail.h, and an error without a detail has "" as detail code (never NULL);
 * `parent` destroyed while the payment is open gives "MOB_999" "WINDOW_DESTROYED". A 3-D Secure page
 * shows inside the payment's window; one that can no longer answer (its process ended, its load
 * failed, or the bank's server left it 30 s without an answer) ends the payment with "MOB_999"
 * "Unexpected error in 3DS auth" and the reason in the detail message. A lost X display connection ends the program (GTK's rule):
 * an open payment's on_error gets "MOB_999" "DISPLAY_LOST" first, and the program ends when it returns
 * (with the earlier unanswered attempt or "REQUEST_PENDING" appended to its detail message when the
 * server may hold the payment).
 * A call that fails returns false with the error in `error_out` and calls back nothing: bad
 * arguments, "MOB_002" before vemo_initialize, and for vemo_gtk_process_and_wait "MOB_999"
 * "LOOP_UNAVAILABLE" when called inside a running GLib loop or off the main thread. While a payment
 * is open a new call returns true and is ignored (vemo_gtk_process_and_wait returns at once). */
#ifndef VEMO_VEMO_GTK_H
#define VEMO_VEMO_GTK_H

#include <vemo/VemoExport.h>
#include <vemo/vemo.h>

#ifdef __cplusplus
extern "C" {
#endif

struct _GtkWindow;

/* Starts one payment and returns at once, except for the first call of a process: it starts the
 * display and the web engine and builds the first window on the host's loop (about 0.3-0.5 s, then
 * one loop turn of about 0.7-0.8 s for the first drawing; see vemo/VemoGtk.h). */
VEMO_EXPORT bool vemo_gtk_process(struct _GtkWindow* parent, const char* create_payment_answer,
                                  vemo_success_callback on_success, vemo_error_callback on_error, void* user_data,
                                  vemo_error** error_out);

/* Starts one payment and runs GLib's default main context until its callback has returned. */
VEMO_EXPORT bool vemo_gtk_process_and_wait(struct _GtkWindow* parent, const char* create_payment_answer,
                                           vemo_success_callback on_success, vemo_error_callback on_error,
                                           void* user_data, vemo_error** error_out);

#ifdef __cplusplus
}
#endif

#endif
