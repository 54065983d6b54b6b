/* Detail codes (and their messages) of the errors the library ends a payment with when it cannot
 * show it or cannot know its outcome, and of the C calls' argument faults, for hosts written in C: compare
 * vemo_error_detail_code(error) with them (strcmp). An error without a detail gives "" there, never
 * NULL. The C++ names (vemo/PresentationDetail.h) are built on these texts. Compile-time data. */
#ifndef VEMO_VEMO_DETAIL_H
#define VEMO_VEMO_DETAIL_H

/* A call's argument is null where a value is needed, or text that is not valid UTF-8: "MOB_999"
 * "Invalid argument", with the argument's name as detail message. */
#define VEMO_DETAIL_INVALID_ARGUMENT "INVALID_ARGUMENT"

/* No screen to present from: no view controller was given and the key window has no root screen
 * (or there is no key window). */
#define VEMO_DETAIL_NO_WINDOW "NO_WINDOW"
#define VEMO_DETAIL_NO_WINDOW_MESSAGE "There is no window to present the payment's screens from"
/* Nothing runs the library's main queue: no main loop is attached to a thread and no toolkit loop
 * was joined, so the payment could never start. */
#define VEMO_DETAIL_NO_MAIN_LOOP "NO_MAIN_LOOP"
#define VEMO_DETAIL_NO_MAIN_LOOP_MESSAGE "No main loop runs the library's main queue, so the payment cannot start"
/* The window to present from already presents another screen, which it keeps. */
#define VEMO_DETAIL_SCREEN_NOT_PRESENTED "SCREEN_NOT_PRESENTED"
#define VEMO_DETAIL_SCREEN_NOT_PRESENTED_MESSAGE "The window to present from already presents another screen"

/* The payment ended (closed by the payer, its window or display lost, a time-out) while its request
 * was on the way to the server: the server may have taken the payment. The error is technical; the
 * app asks its own server for the payment's status. (When an earlier attempt of the payment may
 * have reached the server without an answer, that attempt's error code and message are the detail
 * instead.) */
#define VEMO_DETAIL_REQUEST_PENDING "REQUEST_PENDING"
#define VEMO_DETAIL_REQUEST_PENDING_MESSAGE \
    "The payment ended while its request was on the way to the server, which may have taken the payment"

/* (GTK) No display server could be opened for the payment's window. */
#define VEMO_DETAIL_NO_DISPLAY "NO_DISPLAY"
#define VEMO_DETAIL_NO_DISPLAY_MESSAGE "No display is available to show the payment's screens"
/* (GTK) The window given is on another display than GTK's default one, where the payment's screens
 * are shown. */
#define VEMO_DETAIL_OTHER_DISPLAY "OTHER_DISPLAY"
#define VEMO_DETAIL_OTHER_DISPLAY_MESSAGE "The window given is on another display than the payment's screens"
/* (GTK) The host window the payment's window belonged to was destroyed while the payment was open. */
#define VEMO_DETAIL_WINDOW_DESTROYED "WINDOW_DESTROYED"
#define VEMO_DETAIL_WINDOW_DESTROYED_MESSAGE "The window the payment was shown over was destroyed"
/* (GTK) The connection to the display was lost while the payment was open. The toolkit ends the
 * process right after this callback returns (nothing else can run), so the host learns of it here;
 * whether the payment reached the server is not known. */
#define VEMO_DETAIL_DISPLAY_LOST "DISPLAY_LOST"
#define VEMO_DETAIL_DISPLAY_LOST_MESSAGE \
    "The connection to the display was lost while the payment was open; its outcome is not known"
/* (GTK) A blocking payment call was made where it cannot run the loop: inside a running GLib loop, or
 * on another thread than the library's main thread. The call fails; nothing was started. */
#define VEMO_DETAIL_LOOP_UNAVAILABLE "LOOP_UNAVAILABLE"
#define VEMO_DETAIL_LOOP_UNAVAILABLE_MESSAGE \
    "The main loop cannot be run here: it is already running or belongs to another thread"

#endif
