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

}  // namespace vemo::PresentationDetail
