// The GTK presentation's C calls: the arguments checked and the callbacks bridged as for
// vemo_process, then the C++ calls of vemo/VemoGtk.h.
#include <vemo/VemoGtk.h>
#include <vemo/vemo_gtk.h>

#include "sdk/CApiBridge.h"

extern "C" {

// Gives no sign of whether a payment started: process returns nothing, and a missing display, for
// instance, reaches on_error instead.
bool vemo_gtk_process(struct _GtkWindow* parent, const char* create_payment_answer, vemo_success_callback on_success,
                      vemo_error_callback on_error, void* user_data, vemo_error** error_out) {
    // Comes first because create_payment_answer becomes a std::string below, and that needs a
    // non-null pointer.
    if (!vemo::capi::checkProcessArguments(create_payment_answer, on_success, on_error, error_out)) return false;
    return vemo::capi::guarded(error_out, [&] {
        vemo::VemoGtk::process(parent, create_payment_answer, vemo::capi::successCallback(on_success, user_data),
                               vemo::capi::errorCallback(on_error, user_data));
    });
}

// Runs GLib's default context on the calling thread until the payment has delivered its result, so
// the host's own sources keep being dispatched meanwhile.
bool vemo_gtk_process_and_wait(struct _GtkWindow* parent, const char* create_payment_answer,
                               vemo_success_callback on_success, vemo_error_callback on_error, void* user_data,
                               vemo_error** error_out) {
    if (!vemo::capi::checkProcessArguments(create_payment_answer, on_success, on_error, error_out)) return false;
    // processAndWait throws off the main thread or inside a running GLib source, so it is called
    // within guarded.
    return vemo::capi::guarded(error_out, [&] {
        vemo::VemoGtk::processAndWait(parent, create_payment_answer, vemo::capi::successCallback(on_success, user_data),
                                      vemo::capi::errorCallback(on_error, user_data));
    });
}

}  // extern "C"
