/* The library's C interface: the entry class for hosts written in C (or bridging from another
 * language). Every call checks its arguments: a null pointer where a value is needed, or text that is
 * not valid UTF-8, makes the call fail with an error instead of crashing.
 *
 *   vemo_error* error = NULL;
 *   if (!vemo_initialize("12345678:testpublickey_...", NULL, &error)) { ...; vemo_error_free(error); }
 *   vemo_process(answer, on_success, on_error, user_data, &error);
 *
 * Errors: a call that fails returns false and, when `error_out` is not null, stores there a new
 * error that the caller frees with vemo_error_free (a null `error_out` drops it). Its bridged form is
 * domain "VemoPaymentSDK.VemoMobError" for the library's own errors ("VemoPaymentSDK.VemoError" for
 * others) and code 1. Argument faults give "MOB_999" with the detail code "INVALID_ARGUMENT" and the
 * argument's name as detail message. No function lets an exception out: whatever fails inside a call
 * that has `error_out` is an error there ("MOB_999" for a failure that is none of the library's);
 * when memory is short, vemo_options_new and vemo_error_copy return NULL, the option setters return
 * false, a failing call stores NULL in `error_out` when not even the error can be made, and
 * vemo_sdk_version returns "".
 *
 * Callbacks: exactly one of the two is called per accepted payment, with `user_data` as given. The
 * error and response handed to a callback live only during the call (copy what you keep); the
 * response of the error callback may be NULL. An error without a detail has "" as detail code and
 * detail message (never NULL). Which thread calls back depends on the call that started the payment:
 *   - vemo_process (as the C++ entry class, vemo/Vemo.h): on_success on the networking thread the
 *     payment server's answer arrived on; on_error on the library's main queue (the thread its main
 *     loop runs on), except "NO_MAIN_LOOP", called on the calling thread before vemo_process returns;
 *   - vemo_gtk_process and vemo_gtk_process_and_wait (vemo/vemo_gtk.h): both callbacks on GTK's main
 *     thread, the one that runs GLib's default main context (see there).
 * vemo_process returns true without ever calling back when a payment is already in process (open,
 * or accepted and not started yet), as the C++ call does. Payments are presented from the key
 * window's root view controller (the app's current screen); a GTK 4 host presents them over its own
 * windows, on its GLib loop, through vemo/vemo_gtk.h.
 *
 * A payment the server may hold is never reported as cancelled or refused (the rule of vemo/Vemo.h):
 * ending a payment does not wait for its request; once its request may be on the way, or an earlier
 * attempt of it (or of an earlier payment of the same createPayment answer) may have reached the
 * server without a readable answer, an end that does not come from the server's answer ("MOB_009"
 * closed, "MOB_010" time-out, "MOB_999" window or display taken away) is TECHNICAL and has what came
 * before in its detail: that attempt's code and message ("MOB_007"), or "REQUEST_PENDING"
 * (vemo/vemo_detail.h) when only the request was out; a detail code of its own stays, and its detail
 * message gets " (<code>: <message>)" of that failure appended. Ask your own server for the
 * payment's status then. Nothing is sent for a payment once its callback has been called. A
 * double-submit answer ("PSP_113") after such an attempt gives that attempt's technical error, not
 * "MOB_008".
 *
 * A payment that cannot be shown ends with one on_error call, code "MOB_999" with the message
 * "Unexpected error" and one of these detail codes (vemo/vemo_detail.h names them for C), and the
 * next call works: "NO_MAIN_LOOP" (nothing runs the library's main queue; called at once, before
 * vemo_process returns true), "NO_WINDOW" (no window to present from), "SCREEN_NOT_PRESENTED" (that
 * window already presents another screen).
 *
 * Thread-safety: every function may be called from any thread. Strings returned by the accessors
 * belong to their object (or are static for the version) and stay valid while it lives. */
#ifndef VEMO_VEMO_H
#define VEMO_VEMO_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include <vemo/VemoExport.h>
#include <vemo/vemo_detail.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct vemo_error vemo_error;
typedef struct vemo_response vemo_response;
typedef struct vemo_options vemo_options;

/* Options of vemo_initialize: the keys "themeFileName" (string), "apiServerName" (string) and
 * "cardScanningEnabled" (Boolean). A value of the wrong kind counts as absent, other keys are ignored. */
VEMO_EXPORT vemo_options* vemo_options_new(void);
VEMO_EXPORT bool vemo_options_set_string(vemo_options* options, const char* key, const char* value);
VEMO_EXPORT bool vemo_options_set_bool(vemo_options* options, const char* key, bool value);
VEMO_EXPORT void vemo_options_free(vemo_options* options);

/* `options` may be NULL (no options). */
VEMO_EXPORT bool vemo_initialize(const char* public_key, const vemo_options* options, vemo_error** error_out);

typedef void (*vemo_success_callback)(const vemo_response* response, void* user_data);
typedef void (*vemo_error_callback)(const vemo_error* error, const vemo_response* response, void* user_data);

/* Both callbacks are required. */
VEMO_EXPORT bool vemo_process(const char* create_payment_answer, vemo_success_callback on_success,
                              vemo_error_callback on_error, void* user_data, vemo_error** error_out);

/* Test mode only: payments made with a test public key whose description is in test mode go to the
 * payment-server simulator at https://127.0.0.1:<port>, whose certificate `authority_pem` signed;
 * that authority is trusted for 127.0.0.1 alone, and no other payment goes there
 * (Vemo::useLoopbackTestServer). */
VEMO_EXPORT bool vemo_use_loopback_test_server(int port, const char* authority_pem, vemo_error** error_out);

VEMO_EXPORT const char* vemo_error_code(const vemo_error* error);
VEMO_EXPORT const char* vemo_error_message(const vemo_error* error);
VEMO_EXPORT const char* vemo_error_detail_code(const vemo_error* error);
VEMO_EXPORT const char* vemo_error_detail_message(const vemo_error* error);
VEMO_EXPORT bool vemo_error_is_technical(const vemo_error* error);
VEMO_EXPORT const char* vemo_error_domain(const vemo_error* error);
VEMO_EXPORT int vemo_error_bridged_code(const vemo_error* error);
/* A copy the caller owns (free it with vemo_error_free). */
VEMO_EXPORT vemo_error* vemo_error_copy(const vemo_error* error);
VEMO_EXPORT void vemo_error_free(vemo_error* error);

/* The response's JSON bytes (not NUL-terminated; `length` receives their count). */
VEMO_EXPORT const uint8_t* vemo_response_data(const vemo_response* response, size_t* length);
/* The same JSON as a NUL-terminated text. */
VEMO_EXPORT const char* vemo_response_string(const vemo_response* response);

VEMO_EXPORT const char* vemo_sdk_version(void);
VEMO_EXPORT int vemo_form_token_version(void);

#ifdef __cplusplus
}
#endif

#endif
