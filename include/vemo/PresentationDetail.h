#pragma once
// Detail codes of the "MOB_999" error ("Unexpected error") that ends a payment the library could not
// show: the error callback receives it once, and the next `process` call works. Compile-time data,
// usable from any thread. (C hosts compare vemo_error_detail_code with the same texts.)

#include <vemo/DetailErrorType.h>

namespace vemo::PresentationDetail {

// No screen to present from: no view controller was given and the key window has no root screen
// (or there is no key window).
inline constexpr DetailErrorType kNoWindow{"NO_WINDOW", "There is no window to present the payment's screens from"};
// Nothing runs the library's main queue: no main loop is attached to a thread and no toolkit loop
// was joined, so the payment could never start.
inline constexpr DetailErrorType kNoMainLoop{"NO_MAIN_LOOP",
                                             "No main loop runs the library's main queue, so the payment cannot start"};
// The window to present from already presents another screen, which it keeps.
inline constexpr DetailErrorType kScreenNotPresented{"SCREEN_NOT_PRESENTED",
                                                     "The window to present from already presents another screen"};

// (GTK) No display server could be opened for the payment's window.
inline constexpr DetailErrorType kNoDisplay{"NO_DISPLAY", "No display is available to show the payment's screens"};
// (GTK) The window given is on another display than GTK's default one, where the payment's screens
// are shown.
inline constexpr DetailErrorType kOtherDisplay{"OTHER_DISPLAY",
                                               "The window given is on another display than the payment's screens"};
// (GTK) The host window the payment's window belonged to was destroyed while the payment was open.
inline constexpr DetailErrorType kWindowDestroyed{"WINDOW_DESTROYED",
                                                  "The window the payment was shown over was destroyed"};
// (GTK) The connection to the display was lost while the payment was open. The toolkit ends the
// process right after this callback returns (nothing else can run), so the host learns of it here;
// whether the payment reached the server is not known.
inline constexpr DetailErrorType kDisplayLost{
    "DISPLAY_LOST", "The connection to the display was lost while the payment was open; its outcome is not known"};
// (GTK) A blocking payment call was made where it cannot run the loop: inside a running GLib loop, or
// on another thread than the library's main thread. Thrown; nothing was started.
inline constexpr DetailErrorType kLoopUnavailable{
    "LOOP_UNAVAILABLE", "The main loop cannot be run here: it is already running or belongs to another thread"};

}  // namespace vemo::PresentationDetail
